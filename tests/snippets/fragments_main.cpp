// The program the docs' code fragments are linked into, so that each of them
// is shown to compile and to link against the shared library alone. None of
// them is run: they read files of the reader's own.
int main() { return 0; }
