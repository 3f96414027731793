// A frame the run takes is marked from a record of it that holds no picture:
// the marker must tell everything the frame itself tells.

#include "project/frame/OrvaneFrame.h"
#include "project/network/FrameTakenEvent.h"

#include <gtest/gtest.h>

TEST(FrameTakenEvent, CarriesTheWholeRecordOfTheFrameWithoutItsPicture)
{
    OrvaneFrame taken(7, 2.5);
    taken._imagePath = "flight/0007.jpg";
    taken._cameraName = "CAM_4_2";
    taken._camera = Tarnel::Camera({4, 2, 3.5, 3.5, 2, 1});
    taken._gpsAttitude = {8.25, 47.5, 420, 5, 5, 10, 90, 10, -90, 12, 1, 10, 10, 10};
    Tarnel::GImage picture(2, 4, 24);
    ASSERT_TRUE(taken.setImage(picture, 0));

    const FrameTakenEvent event(taken);
    const OrvaneFrame& record = *event.frame;
    EXPECT_EQ(record._id, taken._id);
    EXPECT_EQ(record._timestamp, taken._timestamp);
    EXPECT_EQ(record._imagePath, taken._imagePath);
    EXPECT_EQ(record._cameraName, taken._cameraName);
    EXPECT_TRUE(record._camera.isValid());
    EXPECT_EQ(record._camera.parameters(), taken._camera.parameters());
    EXPECT_EQ(record._gpsAttitude, taken._gpsAttitude);
    EXPECT_TRUE(event.frame->loadedImage().empty()) << "the record holds no picture";
    EXPECT_FALSE(taken.loadedImage().empty()) << "the taken frame keeps its picture for the engine";
}
