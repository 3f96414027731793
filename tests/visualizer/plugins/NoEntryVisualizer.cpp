// libOrvaneVis_noentry.so: a visualizer library without the entry
// createOrvaneVisualizer.

extern "C" int orvaneVisNoEntryMarker()
{
    return 1;
}
