#include "project/network/DatasetNetwork.h"

#include "framework/dataset/DatasetFactory.h"
#include "project/files/ConfigXml.h"
#include "project/frame/OrvaneFrame.h"
#include "project/network/FramePacketParser.h"
#include "project/network/NetworkCamera.h"
#include "project/network/NetworkRecord.h"
#include "project/network/PayloadPicture.h"
#include "project/network/PeerConnection.h"

#include <QDebug>

namespace {

const std::string kGreeting = "DatasetNetwork\n";
// No single wait is longer, so a peer that went silent is noticed.
constexpr PeerConnection::Duration kWait{3000};
constexpr PeerConnection::Duration kRetryPause{100};

[[maybe_unused]] const bool registered = Tarnel::DatasetFactory::Instance().Register("net", createDatasetnet);

}  // namespace

SPtr<Tarnel::Dataset> createDatasetnet()
{
    return std::make_shared<DatasetNetwork>();
}

DatasetNetwork::DatasetNetwork()
{
    _name = "Untitled";
    m_decoder.prepare();
}

DatasetNetwork::~DatasetNetwork()
{
    stop();
}

bool DatasetNetwork::setObjectHandle(Tarnel::GObjectHandle* handle)
{
    m_receiver = handle;
    return true;
}

SPtr<Tarnel::MapFrame> DatasetNetwork::grabFrame()
{
    std::lock_guard<std::mutex> lock(m_newestLock);
    return std::move(m_newest);
}

bool DatasetNetwork::open(const std::string& path)
{
    stop();
    if (!loadProjectVariables(m_variables, path))
        return false;
    m_peerAddress = m_variables.GetString("Dataset.IP", "127.0.0.1");
    m_peerPort = static_cast<std::uint16_t>(m_variables.GetInt("Dataset.Port", 1212));
    m_stop = false;
    m_peer = std::make_unique<PeerConnection>();
    m_thread = std::thread(&DatasetNetwork::run, this);
    return true;
}

void DatasetNetwork::stop()
{
    m_stop = true;
    if (m_peer)
        m_peer->wake();
    if (m_thread.joinable())
        m_thread.join();
    m_peer.reset();
}

void DatasetNetwork::run()
{
    PeerConnection& peer = *m_peer;
    FramePacketParser parser;
    while (!m_stop) {
        if (!peer.connected()) {
            if (peer.connect(m_peerAddress, m_peerPort, kWait) && peer.sendAll(kGreeting, kWait))
                parser.reset();
            else
                peer.pause(kRetryPause);
            continue;
        }
        const FramePacketParser::Space space = parser.space();
        std::size_t received = 0;
        switch (peer.readSome(space.data, space.size, kWait, received)) {
        case PeerConnection::ReadResult::Closed:
        case PeerConnection::ReadResult::TimedOut:
            continue;
        case PeerConnection::ReadResult::Data:
            break;
        }
        switch (parser.commit(received)) {
        case FramePacketParser::Result::Broken:
            qDebug("DatasetNetwork: broken packet header, reconnecting.");
            peer.close();
            break;
        case FramePacketParser::Result::PacketReady:
            handlePacket(parser.header(), parser.payload());
            break;
        case FramePacketParser::Result::Pending:
            break;
        }
    }
}

Tarnel::GImage DatasetNetwork::decodePicture(const FramePacketHeader& header, const QByteArray& payload,
                                             FramePacketHeader& pictureHeader)
{
    pictureHeader = header;
    switch (header.kind()) {
    case FramePacketHeader::Raw:
        return rawPayloadPicture(header, payload);
    case FramePacketHeader::Jpeg:
        return jpegPayloadPicture(header, payload);
    case FramePacketHeader::H264: {
        const std::int64_t number = m_packetNumber++;
        m_h264Headers.remember(number, header);
        Tarnel::GImage picture;
        std::int64_t pictureNumber = -1;
        if (!m_decoder.decode(number, payload, picture, pictureNumber))
            return Tarnel::GImage();
        if (const auto began = m_h264Headers.find(pictureNumber))
            pictureHeader = *began;
        return picture;
    }
    default:
        return Tarnel::GImage();
    }
}

void DatasetNetwork::updateCamera(const QString& key)
{
    if (key == m_cameraKey)
        return;
    m_cameraKey = key;
    m_camera = lookupNetworkCamera(m_variables, key);
    qDebug() << "New camera:" << key;
}

bool DatasetNetwork::handlePacket(const FramePacketHeader& header, const QByteArray& payload)
{
    FramePacketHeader pictureHeader;
    const Tarnel::GImage picture = decodePicture(header, payload, pictureHeader);
    if (picture.empty())
        return false;
    updateCamera(networkCameraKey(pictureHeader.cameraName(), picture.cols, picture.rows));

    auto frame = std::make_shared<OrvaneFrame>(m_frameCounter++, pictureHeader.time());
    frame->_camera = m_camera;
    frame->_cameraName = m_cameraKey.toLocal8Bit().toStdString();
    frame->_gpsAttitude = networkGpsAttitude(pictureHeader);
    frame->setImage(picture, 0);
    {
        std::lock_guard<std::mutex> lock(m_newestLock);
        m_newest = frame;
    }
    if (Tarnel::GObjectHandle* receiver = m_receiver.load())
        receiver->handle(frame);
    return true;
}
