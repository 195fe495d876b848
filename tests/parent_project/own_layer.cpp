// One of the project's own libraries, named like a trekgen layer.
int OWN_LAYER()
{
  return OWN_VALUE;
}
