// libOrvaneVis_rec.so: a visualizer that draws nothing and notes every call.

#include "tests/visualizer/plugins/RecordedCalls.h"
#include "visualizer/OrvaneVisualizer.h"

#include <QCoreApplication>
#include <QThread>

#include <sstream>

namespace {

// One log for the whole library, built on first use. It is shared by all recording visualizers and
// outlives each of them, so "destroy" can still be noted and read.
VisualizerCallLog& callLog()
{
    static VisualizerCallLog log;
    return log;
}

std::string triple(const Point3d& p)
{
    std::ostringstream text;
    // 17 significant digits are enough to bring any double back exactly, so tests can compare
    // coordinates as text. The price is that 0.1 reads 0.10000000000000001.
    text.precision(17);
    text << p.x << ',' << p.y << ',' << p.z;
    return text.str();
}

std::string typeOf(const SPtr<Tarnel::GObject>& object)
{
    return object ? object->type() : std::string("null");
}

// Runs on the caller's thread, so the thread it stores is the one that made the call. The log
// keeps a shared pointer to the object, which therefore lives at least until the log is cleared.
void note(const std::string& operation, const std::string& arguments, SPtr<Tarnel::GObject> object = nullptr)
{
    VisualizerCall call;
    call.operation = operation;
    call.arguments = arguments;
    call.object = std::move(object);
    call.thread = std::this_thread::get_id();
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no GUI thread to compare with, and the call counts as
    // off it.
    call.onGuiThread = app && QThread::currentThread() == app->thread();
    callLog().add(std::move(call));
}

class RecordingVisualizer : public OrvaneVisualizer {
public:
    RecordingVisualizer() { note("create", ""); }
    ~RecordingVisualizer() override { note("destroy", ""); }

    bool clear(const std::string& what) override
    {
        note("clear", what);
        return true;
    }
    void setFlag(QString name, int value) override
    {
        // The flag MainWindow.Terrain with value 2 is noted as "MainWindow.Terrain=2".
        note("setFlag", name.toStdString() + "=" + std::to_string(value));
    }
    bool setHome(const Point3d& lonLatAlt, float value) override
    {
        std::ostringstream text;
        // The value goes through this stream at its default precision of six digits, while
        // triple() formats the point on its own: (1, 2, 3) with 1000 gives "1,2,3 1000".
        text << triple(lonLatAlt) << ' ' << value;
        note("setHome", text.str());
        return true;
    }
    bool goHome() override
    {
        note("goHome", "");
        return true;
    }
    bool handle(const SPtr<Tarnel::GObject>& object) override
    {
        note("handle", typeOf(object), object);
        return true;
    }
    bool updateFrame(const SPtr<Tarnel::MapFrame>& frame) override
    {
        // The text holds the frame's id rather than its type, which handle and setMap note. The
        // type can still be asked of the stored object.
        note("updateFrame", frame ? std::to_string(frame->_id) : std::string("null"), frame);
        return true;
    }
    bool setMap(const SPtr<Tarnel::Map>& map) override
    {
        note("setMap", typeOf(map), map);
        return true;
    }
    bool setOffset(const Point3d& offset) override
    {
        note("setOffset", triple(offset));
        return true;
    }
};

}  // namespace

extern "C" VisualizerCallLog* orvaneVisRecLog()
{
    return &callLog();
}

// C linkage keeps the symbol name unmangled, so the library can be searched for it by this plain
// name.
extern "C" SPtr<OrvaneVisualizer> createOrvaneVisualizer()
{
    return std::make_shared<RecordingVisualizer>();
}
