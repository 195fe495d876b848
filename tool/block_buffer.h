// A stream buffer that passes what is written on to another buffer in
// large blocks: a flush of the stream (std::endl, std::flush) keeps the
// bytes, so that a text written line by line costs one system call per
// block. The bytes reach the target, in order, when the block fills and
// when drain() is called, which every road out of the process must do.
#ifndef TREKGEN_TOOL_BLOCK_BUFFER_H
#define TREKGEN_TOOL_BLOCK_BUFFER_H

#include <cstddef>
#include <memory>
#include <streambuf>

class block_buffer : public std::streambuf {
 public:
  // The block is not cleared: nothing reads a byte before it is written,
  // and a block that is never written (a stream left unused) then never
  // takes its pages from the system.
  explicit block_buffer(std::size_t size = std::size_t{1} << 20)
      : size_(size ? size : 1), block_(new char[size_])
  {
    setp(block_.get(), block_.get() + size_);
  }
  block_buffer(const block_buffer&) = delete;
  block_buffer& operator=(const block_buffer&) = delete;
  ~block_buffer() override = default;

  // The buffer the blocks go to; null drops them. Bytes held for the
  // previous target are passed on to it first.
  void target(std::streambuf* to)
  {
    drain();
    target_ = to;
  }
  std::streambuf* target() const { return target_; }

  // Passes everything held on, then flushes the target. False when the
  // target refused a byte, now or before.
  bool drain()
  {
    pass_on();
    if (target_ && target_->pubsync() != 0)
      failed_ = true;
    return !failed_;
  }
  bool failed() const { return failed_; }

 protected:
  int_type overflow(int_type c) override
  {
    if (!pass_on())
      return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override
  {
    const std::streamsize room = epptr() - pptr();
    if (n <= room) {
      traits_type::copy(pptr(), s, static_cast<std::size_t>(n));
      pbump(static_cast<int>(n));
      return n;
    }
    if (!pass_on())
      return 0;
    if (n < static_cast<std::streamsize>(size_)) {
      traits_type::copy(pptr(), s, static_cast<std::size_t>(n));
      pbump(static_cast<int>(n));
      return n;
    }
    // Longer than a block: straight on.
    if (!target_)
      return n;
    const std::streamsize written = target_->sputn(s, n);
    if (written != n)
      failed_ = true;
    return written;
  }
  // A flush of the stream keeps the bytes: they go with the block.
  int sync() override { return failed_ ? -1 : 0; }

 private:
  // Empties the block into the target.
  bool pass_on()
  {
    const std::streamsize n = pptr() - pbase();
    if (n > 0 && target_ && target_->sputn(pbase(), n) != n)
      failed_ = true;
    setp(block_.get(), block_.get() + size_);
    return !failed_;
  }

  std::size_t size_;
  std::unique_ptr<char[]> block_;
  std::streambuf* target_ = nullptr;
  bool failed_ = false;
};

#endif
