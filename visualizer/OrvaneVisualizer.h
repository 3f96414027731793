#pragma once
// The exchangeable widget that shows the mapping results. The window owns one
// (or none) and calls it from the GUI thread and from the threads that deliver
// results, so an implementation must accept calls from any thread, must accept
// empty pointers in handle and setMap, and must never wait for the GUI thread:
// work that needs it is handed over (queued signal, repaint request).
//
// The order of the virtual operations is shared with visualizer plug-ins built
// elsewhere: append, never insert. Every result is ignored by the window.

#include "framework/core/GObject.h"
#include "framework/core/Map.h"
#include "framework/core/MapFrame.h"
#include "framework/geometry/Point.h"

#include <QString>
#include <QWidget>

#include <string>

class OrvaneVisualizer : public QWidget {
    Q_OBJECT
public:
    using Creator = SPtr<OrvaneVisualizer> (*)();

    explicit OrvaneVisualizer(QWidget* parent = nullptr);
    ~OrvaneVisualizer() override;

    virtual bool clear(const std::string& what);
    virtual void setFlag(QString name, int value);
    // Longitude and latitude in degrees and altitude in metres as x, y, z.
    virtual bool setHome(const Point3d& lonLatAlt, float value);
    virtual bool goHome();
    virtual bool handle(const SPtr<Tarnel::GObject>& object);
    virtual bool updateFrame(const SPtr<Tarnel::MapFrame>& frame);
    virtual bool setMap(const SPtr<Tarnel::Map>& map);
    virtual bool spare();
    virtual bool setOffset(const Point3d& offset);

    // The visualizer registered under the name, else the one made by the
    // plug-in "libOrvaneVis_<name>" through its entry createOrvaneVisualizer;
    // empty when neither gives one.
    static SPtr<OrvaneVisualizer> create(const std::string& name);

    // Adds a built-in creator; a name already in the table keeps its first
    // creator. Safe from static initialisers of any library.
    static bool registerCreator(const std::string& name, Creator creator);
};

// The plug-in entry "createOrvaneVisualizer" (extern "C") has this type.
using CreateOrvaneVisualizerFunction = SPtr<OrvaneVisualizer> (*)();
