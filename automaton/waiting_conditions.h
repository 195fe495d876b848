// The input conditions that a split has still to walk, first in first out.
// A wide split leaves millions of them waiting; past a number held in
// memory, the middle of the queue waits in a temporary file as lists of
// literals, and its cubes are made again when their turn comes, so that
// memory stays flat however wide the split grows. Cubes are functions:
// made again, each is the function that waited, and its texts the same.
//
// The file is made in the folder named by TMPDIR (/tmp when it is unset or
// empty) and unlinked at once. A block counts as waiting in the file only
// once every byte of it was written; a block read back is checked against
// its length and checksum, kept in memory, before any of its conditions is
// handed out. A file that refuses a block (a full disk, a size limit) keeps
// that block and every later condition in memory.
#ifndef TREKGEN_AUTOMATON_WAITING_CONDITIONS_H
#define TREKGEN_AUTOMATON_WAITING_CONDITIONS_H

#include "bdd/bddpp.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class waiting_conditions {
 public:
  // Conditions are cubes of `manager`. At most `held` of them wait in
  // memory (two blocks of `block` at least): the others go to the file a
  // block at a time.
  explicit waiting_conditions(bddpp_manager* manager, std::size_t held = std::size_t{1} << 18,
                              std::size_t block = std::size_t{1} << 16);
  ~waiting_conditions();
  waiting_conditions(const waiting_conditions&) = delete;
  waiting_conditions& operator=(const waiting_conditions&) = delete;

  bool empty() const { return size() == 0; }
  std::size_t size() const { return count_; }
  // A cube (or a constant) joins the end of the queue. Any other function
  // stays in memory, as the file holds literals only.
  void push(const bdd& condition);
  // The condition at the head of the queue, taken out. False when the
  // queue is empty, or when the file could not be read back as it was
  // written: what it held is then lost, and the queue left empty.
  bool pop(bdd& condition);
  // The node of the condition that `ahead` more pops will hand out, when
  // it waits in memory at the head of the queue; null otherwise. For a
  // caller that asks the memory for it early.
  const bdd_node* node_ahead(std::size_t ahead) const
  {
    return ahead < front_.size() ? front_[ahead].node() : nullptr;
  }
  // How many conditions have waited in the file, in all.
  std::size_t spilled() const { return spilled_; }
  // The path the temporary file had when it was made; empty before.
  const std::string& file_name() const { return file_name_; }

  // The calls through which the file is written and read: pwrite and pread
  // by default. Each returns the bytes it moved, or -1 with errno set.
  struct file_calls {
    std::function<long(int fd, const void* bytes, std::size_t count, long at)> write;
    std::function<long(int fd, void* bytes, std::size_t count, long at)> read;
  };
  // For tests: a disk that fails where the test wants.
  void use_file_calls(file_calls calls) { calls_ = std::move(calls); }

 private:
  // A block in the file, as it was written.
  struct stored_block {
    long at;             // where it starts in the file
    std::size_t words;   // its length
    std::uint64_t sum;   // the checksum of its words
  };
  // Writes the block at the end of the queue to the file; false, with the
  // block kept in memory, when the file cannot take it.
  bool spill();
  // Reads the next block of the file to the head of the queue; false when
  // it does not come back as it was written.
  bool refill();
  bool open_file();
  // Gives the disk blocks of the part of the file read back to the system.
  void release_read_part();

  bddpp_manager* m_;
  std::size_t held_;
  std::size_t block_;
  std::deque<bdd> front_;  // the head: taken from here
  std::deque<bdd> back_;   // the end while conditions wait in the file
  int fd_ = -1;
  std::string file_name_;
  file_calls calls_;
  bool file_refused_ = false;   // the file failed once: everything stays in memory
  std::deque<stored_block> stored_;  // the blocks in the file, oldest first
  std::size_t in_file_ = 0;     // conditions in the file, not yet read back
  std::size_t count_ = 0;       // conditions waiting, wherever they wait
  std::size_t spilled_ = 0;
  long write_at_ = 0;           // where the file ends
  long released_ = 0;           // the file's blocks before this are given back
  std::vector<std::int32_t> words_;
};

#endif
