/*
 * Receives a live picture stream over TCP and turns it into frames. One receive thread connects,
 * greets the peer, reads bytes straight into the packet parser and sends each whole packet by its
 * kind to the H.264 decoder or to a single-picture decoder; both ways end in produceFrame, which
 * queues the frame and passes it to the receiver. What other threads share with a running receive
 * thread, such as the queue, the link text and the hand-out counts, sits behind a mutex or an
 * atomic. The address, the stop flag and the connection object are set before the thread starts,
 * and replaced only after it was joined.
 */
#include "project/network/DatasetNetwork.h"

#include "framework/dataset/DatasetFactory.h"
#include "project/files/ProjectDocument.h"
#include "project/frame/DecodeRun.h"
#include "project/frame/OrvaneFrame.h"
#include "project/frame/OrvaneLog.h"
#include "project/network/FramePacketParser.h"
#include "project/network/FrameTakenEvent.h"
#include "project/network/LinkReport.h"
#include "project/network/NetworkRecord.h"
#include "project/network/PayloadPicture.h"
#include "project/network/PeerAddress.h"
#include "project/network/PeerConnection.h"

#include <QDebug>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

namespace {

const std::string kGreeting = "DatasetNetwork\n";
// No single wait is longer, so a peer that went silent is noticed.
constexpr PeerConnection::Duration kWait{3000};
// A refused connection can fail at once; without this pause the connect loop would spin.
constexpr PeerConnection::Duration kRetryPause{100};
// A stream begins with a packet: this many bytes before the first one come
// from a peer that sends something else.
constexpr std::uint64_t kOtherBytesLimit = 64 * 1024;

// Registers during static initialisation; the variable exists only so that the call is made.
[[maybe_unused]] const bool registered = Tarnel::DatasetFactory::Instance().Register("net", createDatasetnet);

}  // namespace

SPtr<Tarnel::Dataset> createDatasetnet()
{
    return std::make_shared<DatasetNetwork>();
}

DatasetNetwork::DatasetNetwork()
{
    _name = "Untitled";
    decoder_.setStopRequest(&stop_);
    decoder_.prepare();
}

DatasetNetwork::~DatasetNetwork()
{
    // The thread works on this object's members, and destroying a std::thread that is still
    // joinable ends the program.
    stop();
}

bool DatasetNetwork::setObjectHandle(Tarnel::GObjectHandle* handle)
{
    receiver_ = handle;
    return true;
}

SPtr<Tarnel::MapFrame> DatasetNetwork::grabFrame()
{
    SPtr<OrvaneFrame> frame;
    {
        // Held only for the take: the receiver is called unlocked, so its handler may ask for
        // liveStatus() without a deadlock.
        std::lock_guard<std::mutex> lock(queueLock_);
        frame = waiting_.take();
    }
    // Loaded once, so the test and the call see the same pointer even if setObjectHandle changes
    // it in between.
    if (Tarnel::GObjectHandle* receiver = receiver_.load(); receiver && frame)
        receiver->handle(std::make_shared<FrameTakenEvent>(*frame));
    return frame;
}

LiveStatus DatasetNetwork::liveStatus()
{
    LiveStatus status;
    {
        std::lock_guard<std::mutex> lock(linkLock_);
        status.link = QString::fromStdString(link_);
    }
    // The two locks are not nested. The three counts agree with each other, while the link text
    // may be a moment older.
    std::lock_guard<std::mutex> lock(queueLock_);
    status.received = received_;
    status.skipped = skipped_;
    status.framesWaiting = waiting_.size();
    return status;
}

void DatasetNetwork::announce(const QString& link, bool log)
{
    const std::string text = link.toStdString();
    // Stored first: whoever reads the log line may ask for the state at once.
    {
        std::lock_guard<std::mutex> lock(linkLock_);
        link_ = text;
    }
    if (log)
        orvaneLog().stream << text;
}

bool DatasetNetwork::open(const std::string& path)
{
    // The receive thread reads variables_ for the pixel limit and the camera, so it must have
    // ended before they change. If the read fails, the dataset stays stopped.
    stop();
    if (!ProjectDocument().read(variables_, path))
        return false;
    return start(path);
}

bool DatasetNetwork::openProject(const std::string& path, const ProjectContents& contents)
{
    stop();
    // Copied first, so that nothing is called on variables_ while the project's mutex is held.
    std::map<std::string, std::string> texts;
    {
        std::lock_guard<std::mutex> lock(contents.variables.dataMutex);
        texts = contents.variables.textTable;
    }
    for (const auto& [name, text] : texts)
        variables_.Insert(name, text, true);
    return start(path);
}

bool DatasetNetwork::start(const std::string& path)
{
    // Only a missing variable gives 1212. A text that is present, even a blank one, is judged by
    // peerPortFrom, whose 0 means that it names no port.
    const std::optional<std::string> portText = variables_.Text("Dataset.Port");
    const QString port = portText ? QString::fromLocal8Bit(portText->c_str()).trimmed() : QStringLiteral("1212");
    peerPort_ = peerPortFrom(port);
    if (peerPort_ == 0) {
        // Stored in 16 bits, 70000 would quietly become another port.
        orvaneLog().stream << tr("The project %1 names the port \"%2\" for its stream: a port is a number "
                                          "from 1 to 65535. Correct \"Dataset.Port\" in the project file.")
                                  .arg(QString::fromLocal8Bit(path.c_str()), port)
                                  .toUtf8()
                                  .constData();
        return false;
    }
    peerAddress_ = variables_.GetString("Dataset.IP", "127.0.0.1");
    // Pictures of an earlier stream do not lead into the new one.
    decoder_.flush([](Tarnel::GImage&, std::int64_t) {});
    // Lowered before the thread starts, or run() would leave its loop at once. peer_ must exist by
    // then too, because run() dereferences it first.
    stop_ = false;
    peer_ = std::make_unique<PeerConnection>();
    thread_ = std::thread(&DatasetNetwork::run, this);
    return true;
}

void DatasetNetwork::stop()
{
    // The flag goes up before the wake, so a thread roused from its wait finds it set. peer_ is
    // freed only after the join, since run() keeps a reference to it. A second call finds no peer
    // and no joinable thread and does nothing.
    stop_ = true;
    if (peer_)
        peer_->wake();
    if (thread_.joinable())
        thread_.join();
    peer_.reset();
}

void DatasetNetwork::handOutHeldFrames()
{
    std::unique_lock<std::mutex> lock(handOutLock_);
    if (!handOutConnected_)
        return;
    // The ticket is this call's place among the requests. If two threads hold tickets 4 and 5, one
    // handOutsDone() sets the done count to 5 and releases both.
    const std::uint64_t ticket = ++handOutsAsked_;
    // Nudged under the lock: the receive thread needs this lock to clear handOutConnected_ before
    // it ends, so peer_ cannot be freed during the call.
    peer_->nudge();
    handedOut_.wait_for(lock, kWait, [&] { return handOutsDone_ >= ticket || !handOutConnected_; });
}

bool DatasetNetwork::handOutAsked()
{
    std::lock_guard<std::mutex> lock(handOutLock_);
    return handOutsAsked_ > handOutsDone_;
}

void DatasetNetwork::handOutsDone(bool connected)
{
    {
        std::lock_guard<std::mutex> lock(handOutLock_);
        handOutsDone_ = handOutsAsked_;
        handOutConnected_ = connected;
    }
    // Notified after the lock is released, so a woken waiter does not run straight into it.
    handedOut_.notify_all();
}

// Each turn of the loop either tries to connect or makes one read, then looks at stop_ again.
// Time-outs do work here as well: they show that the stream is quiet and held pictures may go out.
void DatasetNetwork::run()
{
    PeerConnection& peer = *peer_;
    const DecodeRun decodes(stop_);
    FramePacketParser parser;
    LinkReport link(peerEndpoint(peerAddress_, peerPort_),
                    [this](const QString& text, bool log) { announce(text, log); });
    link.waiting();
    // Nothing but bytes of something else on this connection so far, at
    // least `count` (> 0) of them.
    const auto onlyOtherBytes = [&](std::uint64_t count) {
        return !link.broughtPackets() && !parser.inPacket() && parser.skipped() >= count;
    };
    // The decoder is flushed before handOutsDone(false), so a waiting thread wakes only when the
    // held pictures have become frames. The parser is left as it is until the next connection, so
    // skipped() still speaks of the one that ended.
    const auto endConnection = [&] {
        peer.close();
        endOfStream();
        handOutsDone(false);
        if (!stop_)
            peer.pause(link.ended(parser.skipped() > 0));
    };
    while (!stop_) {
        if (!peer.connected()) {
            if (!peer.connect(peerAddress_, peerPort_, kWait)) {
                peer.pause(kRetryPause);
                continue;
            }
            // Otherwise the first bytes of the new connection would be taken as the rest of a
            // packet cut off in the old one.
            parser.reset();
            link.connected();
            if (!peer.sendAll(kGreeting, kWait))
                endConnection();
            else
                handOutsDone(true);
            continue;
        }
        const FramePacketParser::Space space = parser.space();
        std::size_t received = 0;
        // Pictures the decoder holds wait for a quiet stream no longer than
        // about a picture's interval.
        const bool unitHeld = decoder_.holdsUnit();
        const bool reorderedHeld = !unitHeld && decoder_.holdsReordered();
        // Asked for the held frames, it takes what has arrived first.
        const bool asked = handOutAsked();
        // A request waits 0 ms, so it is served only once a read finds nothing more. Otherwise a
        // held unit waits quietAfter(), reordered pictures kSettled, and with nothing held the
        // full 3000 ms apply, which also cap the others.
        const PeerConnection::Duration wait =
            asked ? PeerConnection::Duration(0)
                  : std::chrono::duration_cast<PeerConnection::Duration>(
                        unitHeld ? quiet_.quietAfter() : reorderedHeld ? StreamQuiet::kSettled : kWait);
        switch (peer.readSome(space.data, space.size, std::min(wait, kWait), received)) {
        case PeerConnection::ReadResult::Closed:
            endConnection();
            continue;
        // Nothing was read. The next turn looks at stop_ and handOutAsked() again, which is what
        // the nudge is for.
        case PeerConnection::ReadResult::Nudged:
            continue;
        case PeerConnection::ReadResult::TimedOut:
            if (asked) {
                // The unit in progress goes first, so that a picture it adds to those held for
                // reordering is drained by the second call.
                handOutHeldPictures(true);
                handOutHeldPictures(false);
                handOutsDone(true);
            } else if (unitHeld || reorderedHeld) {
                // One kind per time-out: after a unit is released, the next turn checks for
                // reordered pictures and gives them a wait of their own.
                handOutHeldPictures(unitHeld);
            }
            // A peer that answered with something else and fell silent
            // (an HTTP server keeping the connection) sends no stream.
            if (onlyOtherBytes(1))
                endConnection();
            continue;
        case PeerConnection::ReadResult::Data:
            break;
        }
        switch (parser.commit(received)) {
        case FramePacketParser::Result::Broken:
            qDebug("DatasetNetwork: broken packet header, reconnecting.");
            endConnection();
            break;
        case FramePacketParser::Result::PacketReady:
            link.packet();
            handlePacket(parser.header(), parser.payload());
            break;
        case FramePacketParser::Result::Pending:
            if (onlyOtherBytes(kOtherBytesLimit))
                endConnection();
            break;
        }
    }
    // Nobody waits for a thread that has ended.
    handOutsDone(false);
}

bool DatasetNetwork::handleH264(const FramePacketHeader& header, const QByteArray& payload)
{
    // The number runs on across connections, so pictures of two connections do not share one. The
    // header is remembered before decoding because the sink looks it up during the decode: a
    // picture begun in packet 7 and finished by packet 9 takes the header of 7.
    const std::int64_t number = packetNumber_++;
    h264Headers_.remember(number, header);
    return decoder_.decode(number, payload, h264Frames(header)) > 0;
}

CDecoder::PictureSink DatasetNetwork::h264Frames(const FramePacketHeader& fallback)
{
    // The fallback is captured by value, so the sink does not depend on the caller's header
    // staying alive.
    return [this, fallback](Tarnel::GImage& picture, std::int64_t pictureNumber) {
        const std::optional<FramePacketHeader> began = h264Headers_.find(pictureNumber);
        produceFrame(began ? *began : fallback, picture);
    };
}

void DatasetNetwork::endOfStream()
{
    if (const std::optional<FramePacketHeader> newest = h264Headers_.newest())
        decoder_.flush(h264Frames(*newest));
}

void DatasetNetwork::handOutHeldPictures(bool unit)
{
    const std::optional<FramePacketHeader> newest = h264Headers_.newest();
    if (!newest)
        return;
    if (unit)
        decoder_.releaseUnit(h264Frames(*newest));
    else
        decoder_.drainReordered(h264Frames(*newest));
}

void DatasetNetwork::updateCamera(const QString& key)
{
    // Frames in a row with one key share a single lookup; cameraKey_ and camera_ change together,
    // as produceFrame puts both into the frame.
    if (key == cameraKey_)
        return;
    cameraKey_ = key;
    camera_ = cameras_.lookup(variables_, key);
    qDebug() << "New camera:" << key;
}

bool DatasetNetwork::handlePacket(const FramePacketHeader& header, const QByteArray& payload)
{
    const PixelLimit limit = streamPixelLimit(&variables_);
    Tarnel::GImage picture;
    switch (header.kind()) {
    case FramePacketHeader::H264:
        decoder_.setPixelLimit(limit.pixels, limit.name);
        return handleH264(header, payload);
    case FramePacketHeader::Raw:
        picture = rawPayloadPicture(header, payload, limit);
        break;
    case FramePacketHeader::Jpeg:
        picture = jpegPayloadPicture(header, payload, limit);
        break;
    // An unknown kind leaves the picture empty: the packet gives no frame, and the connection goes
    // on.
    default:
        break;
    }
    if (picture.empty())
        return false;
    produceFrame(header, picture);
    return true;
}

void DatasetNetwork::produceFrame(const FramePacketHeader& header, const Tarnel::GImage& picture)
{
    quiet_.picture();
    // The key takes the size of the decoded picture, not the one the header announces.
    updateCamera(networkCameraKey(header.cameraName(), picture.cols, picture.rows));

    auto frame = std::make_shared<OrvaneFrame>(frameCounter_++, header.time());
    frame->_camera = camera_;
    frame->_cameraName = cameraKey_.toLocal8Bit().toStdString();
    frame->_gpsAttitude = networkGpsAttitude(header);
    frame->setImage(picture, 0);
    {
        // The frame is complete before it is queued, since another thread may take it as soon as
        // the lock is free. A push that drops two older frames adds 1 to received_ and 2 to
        // skipped_.
        std::lock_guard<std::mutex> lock(queueLock_);
        ++received_;
        skipped_ += waiting_.push(frame, picture.byteSize());
    }
    // The receiver gets the frame even if the queue later skips it. It may already have been taken
    // by now, so its FrameTakenEvent can arrive first.
    if (Tarnel::GObjectHandle* receiver = receiver_.load())
        receiver->handle(frame);
}
