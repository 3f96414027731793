// A library named like a dataset plug-in that lacks the "createDataset<ext>"
// entry.

extern "C" int createDatasetOther()
{
    return 0;
}
