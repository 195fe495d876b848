/*
 * Implements the two string functions of shared_user.h, so every trekgen type stays in this file:
 * one builds a small BDD, the other forwards to circuit_as_c.
 */
#include "shared_user.h"

#include "read_blif.h"

#include <trekgen/bdd/bddpp.h>

std::string shared_sop()
{
  bddpp_manager manager;
  const bdd a = manager.New_var_last("a");
  const bdd b = manager.New_var_last("b");
  return manager.Print_sop_to_String(" + ", ".", "!", "", manager.Bdd_and(a, manager.Bdd_not(b)),
                                     0);
}

std::string shared_circuit_as_c(const std::string& path, const std::string& model)
{
  return circuit_as_c(path, model);
}
