// A library the "missing library" test package needs and cannot find.
extern "C" __attribute__((visibility("default"))) int testpkg_dep_value() { return 1; }
