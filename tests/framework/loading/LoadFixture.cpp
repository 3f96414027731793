// Loaded by the registry tests from copies in their own folders.

extern "C" int loadFixtureAnswer()
{
    return 42;
}
