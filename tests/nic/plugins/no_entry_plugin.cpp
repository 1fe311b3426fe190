// A library named like a plugin that exports no entry function.
extern "C" __attribute__((visibility("default"))) int notThePluginEntry() { return 0; }
