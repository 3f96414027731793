/*
 * Gives the visualizer interface its do-nothing defaults and makes visualizers by name.
 * Registrations fill one process-wide table of creator functions under its mutex. Creation looks
 * in that table first and turns to a plug-in library when the name is not there. An implementation
 * overrides the operations it supports; the others land here, where the call is ignored.
 */
#include "visualizer/OrvaneVisualizer.h"

#include "framework/config/ConfigWithType.h"
#include "framework/loading/Registry.h"
#include "framework/loading/SharedLibrary.h"
#include "project/frame/OrvaneLog.h"

#include <memory>

namespace {

using CreatorTable = Tarnel::ConfigWithType<OrvaneVisualizer::Creator>;

// Made on first use, so registrations from static initialisers of any
// library find it whatever the order of initialisation.
CreatorTable& creators()
{
    static const auto table = std::make_shared<CreatorTable>();
    return *table;
}

const char* const kPluginPrefix = "libOrvaneVis_";

}  // namespace

OrvaneVisualizer::OrvaneVisualizer(QWidget* parent) : QWidget(parent) {}

OrvaneVisualizer::~OrvaneVisualizer() = default;

bool OrvaneVisualizer::clear(const std::string& /*what*/)
{
    return false;
}

void OrvaneVisualizer::setFlag(QString /*name*/, int /*value*/) {}

bool OrvaneVisualizer::setHome(const Point3d& /*lonLatAlt*/, float /*value*/)
{
    return false;
}

bool OrvaneVisualizer::goHome()
{
    return false;
}

bool OrvaneVisualizer::handle(const SPtr<Tarnel::GObject>& /*object*/)
{
    return false;
}

bool OrvaneVisualizer::updateFrame(const SPtr<Tarnel::MapFrame>& /*frame*/)
{
    return false;
}

bool OrvaneVisualizer::setMap(const SPtr<Tarnel::Map>& /*map*/)
{
    return false;
}

bool OrvaneVisualizer::spare()
{
    return false;
}

bool OrvaneVisualizer::setOffset(const Point3d& /*offset*/)
{
    return false;
}

bool OrvaneVisualizer::registerCreator(const std::string& name, Creator creator)
{
    CreatorTable& table = creators();
    std::lock_guard<std::mutex> lock(table.mutex);
    // A name already present is left untouched and the result is false, so the first registration
    // wins.
    return table.values.try_emplace(name, creator).second;
}

SPtr<OrvaneVisualizer> OrvaneVisualizer::create(const std::string& name)
{
    CreatorTable& table = creators();
    if (table.Exist(name)) {
        // The table's lock is not held while the creator runs: a creator may
        // itself register or create.
        Creator creator = table.Get(name);
        // A name registered with a null creator ends here with an empty result; the plug-in is not
        // tried.
        return creator ? creator() : nullptr;
    }

    // The name "abc" asks for the library "libOrvaneVis_abc".
    const std::string library = kPluginPrefix + name;
    SPtr<Tarnel::SharedLibrary> plugin = Tarnel::Registry::Get(library);
    if (!plugin) {
        orvaneLog().stream << tr("Can not load visualize plugin %1")
                                  .arg(QString::fromStdString(library))
                                  .toLocal8Bit()
                                  .constData();
        return nullptr;
    }
    // The symbol carries no type, so the cast takes the plug-in's word for it: its entry must have
    // exactly this signature, or the call is undefined.
    auto entry = reinterpret_cast<CreateOrvaneVisualizerFunction>(plugin->getSymbol("createOrvaneVisualizer"));
    return entry ? entry() : nullptr;
}
