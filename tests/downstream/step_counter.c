/* Steps the C text of examples/counter.blif once from its reset state with
   en = 1: zero tells that the count was 0, carry stays 0, and the count
   becomes 1 (c0 = 1, c1 = 0). */
#include <stdio.h>

#include "counter.h"

extern int counter_c0, counter_c1;

int main(void)
{
  int carry = 7, zero = 7;
  counter_reset_automaton(0, &carry, &zero);
  counter_automaton(1, &carry, &zero);
  printf("carry %d zero %d c1 %d c0 %d\n", carry, zero, counter_c1, counter_c0);
  return carry == 0 && zero == 1 && counter_c0 == 1 && counter_c1 == 0 ? 0 : 1;
}
