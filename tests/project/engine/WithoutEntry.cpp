// Loads like the engine library but offers no createOrvaneInstance.
extern "C" int orvaneSomethingElse() { return 1; }
