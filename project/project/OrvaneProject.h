#pragma once
// One project: its file and folder, its own configuration store, the dataset
// that delivers its frames, and the run thread that feeds them to an engine
// instance. Engine results come back through handle() (from the engine's
// threads) and go on to one attached receiver, the main window.
//
// open, save, exportFile, setObjectHandle, frames, start, pause and stop run
// on the GUI thread; handle runs on any thread.

#include "framework/config/Config.h"
#include "framework/core/GObjectHandle.h"
#include "framework/core/Map.h"
#include "framework/core/TileManager.h"
#include "framework/util/ReplaceFile.h"
#include "project/frame/FrameBacklog.h"
#include "project/engine/FrameCount.h"
#include "project/project/LiveProgress.h"
#include "project/project/ResultHandle.h"
#include "project/project/RunLedger.h"

#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class OrvaneDataset;
class OrvaneFrame;
struct ProjectContents;
class OrvaneSystem;
class RunChannel;

class OrvaneProject : public Tarnel::GObjectHandle {
    Q_DECLARE_TR_FUNCTIONS(OrvaneProject)
public:
    // A non-empty file is opened at once (its result is dropped).
    explicit OrvaneProject(const std::string& file = std::string());
    // Stops and joins a run first, so destroying a running project waits
    // for its thread.
    ~OrvaneProject() override;

    OrvaneProject(const OrvaneProject&) = delete;
    OrvaneProject& operator=(const OrvaneProject&) = delete;

    // Keeps the newest map and mosaic, turns the engine's "Stop" event into
    // "MainWindow System Stop" and passes everything else to the receiver.
    void handle(const SPtr<Tarnel::GObject>& object) override;

    // Reads the project file (XML form, else script form) into the store,
    // opens the dataset its type names, inserts the engine defaults and
    // empties the mosaic cache. The file is read and parsed once. False when
    // the file cannot be read, is a script that names no project type (no
    // project file at all), the dataset does not open, or cancelOpen came
    // first. May run on a thread of its own (the project is not shown yet)
    // while another calls cancelOpen and openProgress.
    virtual bool open(const std::string& file);
    // Any thread: makes open end early and fail, before it empties the
    // mosaic cache; an open that has ended is not undone.
    void cancelOpen();
    // Any thread: the share of the frames an open under way has built, 0 to
    // 1; -1 while it does anything else.
    float openProgress();
    // The XML form, else the script form; an empty name means the file the
    // project was opened from, or for a new project "<folder>/<name>.orv".
    // An image project whose photos' camera has no valid calibration is not
    // saved: it could not be opened again.
    virtual bool save(const std::string& file);
    // ".ply" from the kept map, ".png", ".tif" and ".tiff" from the kept
    // mosaic.
    virtual bool exportFile(const std::string& file);
    // Whether exportFile takes a file of this name.
    static bool isExportName(const std::string& file);
    // Whether the engine has handed in what a file of this name is written
    // from (see exportFile); false for a name exportFile refuses.
    bool hasExportSource(const std::string& file);

    bool saveXml(const std::string& file);
    // Why the last save failed, in words for the user; empty after a save
    // that succeeded.
    std::string saveFailure();
    // The share of the photos a save under way has written, 0 to 1; a save
    // may run on a thread of its own while another thread shows this.
    float saveProgress() const;
    // The file save writes: an empty name means the file the project was
    // opened from, else the new project's "<folder>/<name>.orv".
    std::string fileToSave(const std::string& file);

    // Replaces the receiver and hands it the kept map and mosaic (each also
    // when empty). The first receiver then gets the live frames that came
    // before it, in order and ahead of any later one.
    // Returns once no delivery to the old receiver is under way, so the old
    // one may go away then; a receiver must therefore not call it from
    // inside its own handle. Always true.
    bool setObjectHandle(Tarnel::GObjectHandle* handle);
    // Lets go of the receiver for good, as setObjectHandle(nullptr) does, and
    // sends no "MainWindow System Stop" from then on, so that a project the
    // window no longer shows cannot stop the one it shows. Attaching a
    // receiver again ends it.
    void detach();
    // Stop commands sent and not yet answered by a stop: after detach, those
    // still on their way to the window.
    std::size_t unansweredStops();
    // The dataset's frames; false, with out untouched, without a dataset.
    bool frames(std::vector<SPtr<OrvaneFrame>>& out);

    // The store's strings of "ProjectName", "ProjectFoler" and "ProjectType":
    // assigning through them sets the typed value, not the text.
    std::string& projectName();
    std::string& projectFolder();
    std::string& projectType();
    bool hasProjectFile();

    Tarnel::Config& config() { return config_; }

    // The project's dataset: made by open, or handed in by the new-project
    // wizard before saving. A run takes the one set when it begins.
    SPtr<OrvaneDataset> dataset();
    void setDataset(SPtr<OrvaneDataset> dataset);

    // Resumes a paused run; otherwise ends any earlier run, lets go of its
    // engine and what it mapped, and starts a new run thread with a new
    // engine: an image project's photos are mapped again from the first,
    // a live project goes on with the stream. Always true.
    bool start();
    // Whether start would begin a new map in place of an earlier run's:
    // neither the first run nor a resume.
    bool startsOver();
    // Whether a run thread goes on or waits to be joined. After stop, true
    // only when that stop answered the closing command of a run that a
    // newer one replaced.
    bool running() const;
    // Makes the run thread idle until start or stop. Always true.
    bool pause();
    // Ends the run, joins its thread and lets go of its engine, logging the
    // time it spent running (not paused). The window calls it for every
    // "MainWindow System Stop" the project sends; the call that answers a
    // command of a run that a newer run has replaced leaves the newer run
    // going. Called on the run thread itself (a receiver that answers the
    // closing command at once), it only asks the run to end; the next stop,
    // start or the destructor joins it. Always true.
    bool stop();
    // The run thread's body.
    void run();
    // Any thread: for a live dataset, its link and what became of the
    // frames of the latest run; empty otherwise.
    LiveProgress liveProgress();
    // The photos of the last run whose picture could not be read, which the
    // run left out, and the first of them; taking them clears them, so each
    // run's are reported once. Pictures are read on the run thread only.
    struct SkippedPhotos {
        std::size_t count = 0;
        std::string first;
    };
    SkippedPhotos takeSkippedPhotos();

private:
    friend class RunChannel;

    bool isImageProject();
    bool openDataset(const std::string& kind, const std::string& file, const ProjectContents& contents);
    // How far the XML form got: saved, stopped for a reason the script form
    // would meet again (told in saveFailure), or its file not written.
    enum class XmlSave { Saved, Refused, Unwritten };
    XmlSave writeXml(const std::string& file);
    // False, with saveFailure set, when the frame's thumbnail could not be
    // written.
    bool keepThumbnail(OrvaneFrame& frame, const QString& projectFolder);
    // The frames of an image project to save, checked to reopen; false, with
    // saveFailure set, when they cannot be had or would not reopen.
    bool framesToSave(const QString& folder, std::vector<SPtr<OrvaneFrame>>& out);
    void setSaveFailure(const std::string& failure);
    // Sets the failure of a file that could not be written; false.
    bool writeFailed(const Tarnel::WriteResult& result, const QString& file);

    void route(const SPtr<Tarnel::GObject>& object, std::uint64_t run);
    void handOverEarlyFrames(const ResultReceiver& receiver);
    void sendStop(std::uint64_t run);
    bool stopRun();
    void feedFrames(OrvaneSystem& engine, OrvaneDataset& dataset);
    // The live run's progress with the frames the engine has mapped.
    LiveProgress liveProgress(OrvaneSystem& engine);
    // The next photo whose picture can be read, passing over (and counting
    // among the skipped photos) those that can not; empty at the end or on
    // a stop. `taken` counts every photo taken from the dataset.
    SPtr<Tarnel::MapFrame> nextReadablePhoto(OrvaneDataset& dataset, std::uint64_t& taken);
    // False, counted among the skipped photos, for a photo of a file whose
    // picture can not be read.
    bool photoReadable(Tarnel::MapFrame& frame);
    // Tells the log how many of the run's `photos` the engine could not
    // place for want of a position, and how many of the project's it mapped.
    void tellPlacement(OrvaneSystem& engine, OrvaneDataset& dataset, std::uint64_t photos);
    SkippedPhotos peekSkippedPhotos();
    void keepEngine(SPtr<OrvaneSystem> engine, SPtr<RunChannel> channel);

    Tarnel::Config config_;
    SPtr<OrvaneSystem> engine_;
    SPtr<Tarnel::Map> map_;
    SPtr<Tarnel::TileManager> tileManager_;
    SPtr<OrvaneDataset> dataset_;
    // The dataset an open is filling, for openProgress.
    SPtr<OrvaneDataset> opening_;
    ResultReceiver receiver_;
    bool detached_ = false;
    // A live stream starts while the project opens, and the window attaches
    // only once the open is done: the live frames of that gap wait for the
    // first receiver (about a second of them, as for the run), and later
    // ones wait behind them while it is handed them. A project let go of
    // before keeps none.
    enum class Early { Keeping, HandingOver, Done };
    Early early_ = Early::Keeping;
    FrameBacklog earlyFrames_;
    // Deliveries under way, by the receiver generation they took their
    // receiver from; setObjectHandle waits for the older generations.
    std::uint64_t handleGeneration_ = 0;
    std::map<std::uint64_t, int> deliveries_;
    std::condition_variable delivered_;
    std::thread thread_;
    std::atomic<bool> openCancelled_{false};
    std::atomic<bool> stop_{false};
    std::atomic<bool> pause_{false};
    // Steady-clock nanoseconds: the processing time is a duration, which a
    // change of the system clock must not bend. A run's time is from its
    // start to its end less the time it was paused; pauses are counted
    // from the window's pause to its resume or stop.
    std::atomic<std::int64_t> startTime_;
    std::atomic<std::int64_t> endTime_{0};
    std::atomic<std::int64_t> pausedSince_{0};
    std::atomic<std::int64_t> pausedTime_{0};
    // The live dataset's counts when the latest run began, and the frames
    // that run's engine mapped: as the engine counts them, else as its
    // current-frame events tell.
    std::atomic<std::uint64_t> receivedBefore_{0};
    std::atomic<std::uint64_t> skippedBefore_{0};
    std::atomic<std::uint64_t> mapped_{0};
    std::atomic<bool> engineCounts_{false};
    // What the latest run's engine said of its frames at the run's last
    // pass; guarded by lock_.
    FrameCount engineCount_;

    // Guards the engine, map, mosaic, dataset, the dataset being opened,
    // receiver, early frames, channel, the save failure and the skipped photos against the
    // run thread, the engine's threads, and a save or an open on a thread of
    // its own.
    std::mutex lock_;
    std::string saveFailure_;
    std::atomic<std::size_t> framesSaved_{0};
    std::atomic<std::size_t> framesToSave_{0};
    SkippedPhotos skipped_;
    // The handle the run's engine reports to: it tells the project which run
    // an event belongs to. Outlives the engine instance it was given to.
    SPtr<RunChannel> channel_;
    RunLedger ledger_;
};
