<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Encapsulated SLAM and 3D reconstruction techniques</source>
        <translation>Encapsulated SLAM and 3D reconstruction techniques</translation>
    </message>
    <message>
        <source>Orvane is made by the Orvane developers: it turns drone imagery into maps while the drone flies.</source>
        <translation>Orvane is made by the Orvane developers: it turns drone imagery into maps while the drone flies.</translation>
    </message>
    <message>
        <source>Related website:</source>
        <translation>Related website:</translation>
    </message>
    <message>
        <source>THE SOFTWARE IS PROVIDED AS IS, WITHOUT WARRANTY OF ANY KIND,
EXPRESS OR IMPLIED,INCLUDING BUT NOT LIMITED TO THE WARRANTIES 
OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND 
NONINFRINGEMENT</source>
        <translation>THE SOFTWARE IS PROVIDED &quot;AS IS&quot;, WITHOUT WARRANTY OF ANY KIND,
EXPRESS OR IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES
OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND
NONINFRINGEMENT.</translation>
    </message>
    <message>
        <source>close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>The help pages are not installed: %1 is missing.</source>
        <translation>The help pages are not installed: %1 is missing.</translation>
    </message>
    <message>
        <source>OrvaneGUI %1, SDK %2</source>
        <translation>OrvaneGUI %1, SDK %2</translation>
    </message>
    <message>
        <source>About Orvane</source>
        <translation>About Orvane</translation>
    </message>
</context>
<context>
    <name>BackgroundWork</name>
    <message>
        <source>Cancelling ...</source>
        <translation>Cancelling ...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CDecoder</name>
    <message>
        <source>The live H.264 stream cut a picture at the end of a packet: from now on each picture waits until the next one begins, and pictures that refer to the cut one are left out until the next key picture.</source>
        <translation>The live H.264 stream cut a picture at the end of a packet: from now on each picture waits until the next one begins, and pictures that refer to the cut one are left out until the next key picture.</translation>
    </message>
    <message>
        <source>H.264 stream</source>
        <translation>H.264 stream</translation>
    </message>
    <message>
        <source>%1 pictures of the live H.264 stream were skipped while waiting for a key picture.</source>
        <translation>%1 pictures of the live H.264 stream were skipped while waiting for a key picture.</translation>
    </message>
</context>
<context>
    <name>CacheFolder</name>
    <message>
        <source>Mosaic cache folder %1 is not used: it lies outside the project folder; the engine keeps its tiles in the temporary folder</source>
        <translation>Mosaic cache folder %1 is not used: it lies outside the project folder; the engine keeps its tiles in the temporary folder</translation>
    </message>
    <message>
        <source>Mosaic cache folder %1 is not used: it is reached through the link %2 inside the project folder; the engine keeps its tiles in the temporary folder</source>
        <translation>Mosaic cache folder %1 is not used: it is reached through the link %2 inside the project folder; the engine keeps its tiles in the temporary folder</translation>
    </message>
    <message>
        <source>Mosaic cache folder %1 is used as it is and not emptied: it is no cache folder this program made inside the project folder</source>
        <translation>Mosaic cache folder %1 is used as it is and not emptied: it is no cache folder this program made inside the project folder</translation>
    </message>
</context>
<context>
    <name>DatasetImages</name>
    <message>
        <source>Can not open image list: %1</source>
        <translation>Cannot open the image list: %1</translation>
    </message>
    <message>
        <source>Not read: project file %1 lists more than %2 frames.</source>
        <translation>Not read: project file %1 lists more than %2 frames.</translation>
    </message>
    <message>
        <source>Not read: project file %1 names an image path of more than %2 bytes.</source>
        <translation>Not read: project file %1 names an image path of more than %2 bytes.</translation>
    </message>
</context>
<context>
    <name>DatasetNetwork</name>
    <message>
        <source>The project %1 names the port &quot;%2&quot; for its stream: a port is a number from 1 to 65535. Correct &quot;Dataset.Port&quot; in the project file.</source>
        <translation>The project %1 names the port &quot;%2&quot; for its stream: a port is a number from 1 to 65535. Correct &quot;Dataset.Port&quot; in the project file.</translation>
    </message>
</context>
<context>
    <name>FileChooseWidget</name>
    <message>
        <source>Browse</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Browse with a FileDialog.</source>
        <translation>Browse with a file dialog.</translation>
    </message>
    <message>
        <source>Open a file.
</source>
        <translation>Open a file.
</translation>
    </message>
    <message>
        <source>Open some files.
</source>
        <translation>Open files.
</translation>
    </message>
    <message>
        <source>Save to a file.
</source>
        <translation>Save to a file.
</translation>
    </message>
    <message>
        <source>Choose a directory.
</source>
        <translation>Choose a folder.
</translation>
    </message>
</context>
<context>
    <name>FrameImage</name>
    <message>
        <source>Failed to read image: %1</source>
        <translation>Failed to read image: %1</translation>
    </message>
</context>
<context>
    <name>GLobalOptionWidget</name>
    <message>
        <source>Orvane Options</source>
        <translation>Orvane Options</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>MapType</source>
        <translation>Map type</translation>
    </message>
    <message>
        <source>DefaultZoom</source>
        <translation>Default zoom</translation>
    </message>
    <message>
        <source>MapCacheSize</source>
        <translation>Map cache size</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Reset</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Failed to save the settings file &quot;%1&quot;.</source>
        <translation>Failed to save the settings file &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>GPSYRPEditPage</name>
    <message>
        <source>Use EXIF camera model</source>
        <translation>Use EXIF camera model</translation>
    </message>
    <message>
        <source>Several cameras</source>
        <translation>Several cameras</translation>
    </message>
    <message>
        <source>The images come from %1 cameras (%2). A project takes the images of one camera only: please go back and delete the others.</source>
        <translation>The images come from %1 cameras (%2). A project takes the images of one camera only: please go back and delete the others.</translation>
    </message>
    <message>
        <source>ImageFile</source>
        <translation>Image file</translation>
    </message>
    <message>
        <source>DataTime</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>Longtitude</source>
        <translation>Longitude</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>Latitude</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>Altitude</translation>
    </message>
    <message>
        <source>HorizonSigma</source>
        <translation>Horizontal sigma</translation>
    </message>
    <message>
        <source>VerticalSigma</source>
        <translation>Vertical sigma</translation>
    </message>
    <message>
        <source>RelativeHeight</source>
        <translation>Relative height</translation>
    </message>
    <message>
        <source>RelativeHeightSigma</source>
        <translation>Relative height sigma</translation>
    </message>
    <message>
        <source>Pitch</source>
        <translation>Pitch</translation>
    </message>
    <message>
        <source>Yaw</source>
        <translation>Yaw</translation>
    </message>
    <message>
        <source>Roll</source>
        <translation>Roll</translation>
    </message>
    <message>
        <source>PitchSigma</source>
        <translation>Pitch sigma</translation>
    </message>
    <message>
        <source>YawSigma</source>
        <translation>Yaw sigma</translation>
    </message>
    <message>
        <source>RollSigma</source>
        <translation>Roll sigma</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>The pictures of %1 can not be decoded; the picture size is taken from %2.</source>
        <translation>The pictures of %1 can not be decoded; the picture size is taken from %2.</translation>
    </message>
    <message>
        <source>None of the photos can be decoded, so their picture size and camera are unknown. Please go back and choose other photos.</source>
        <translation>None of the photos can be decoded, so their picture size and camera are unknown. Please go back and choose other photos.</translation>
    </message>
    <message>
        <source>The calibration of camera %1 is for pictures of %2 x %3 pixels, but the photos have %4 x %5. Please check the camera parameters, or calibrate the camera for these photos.</source>
        <translation>The calibration of camera %1 is for pictures of %2 x %3 pixels, but the photos have %4 x %5. Please check the camera parameters, or calibrate the camera for these photos.</translation>
    </message>
    <message>
        <source>These camera parameters make no camera: width and height must be above 0, and fx and fy must not be 0.</source>
        <translation>These camera parameters make no camera: width and height must be above 0, and fx and fy must not be 0.</translation>
    </message>
    <message>
        <source>The calibration program wrote no calibration of camera %1 (no valid file %2 in %3). The camera parameters are still a guess from the picture size: type the camera&apos;s own values into the fields, or calibrate it and make the project again.</source>
        <translation>The calibration program wrote no calibration of camera %1 (no valid file %2 in %3). The camera parameters are still a guess from the picture size: type the camera&apos;s own values into the fields, or calibrate it and make the project again.</translation>
    </message>
    <message>
        <source>Camera number are not one!
</source>
        <translation>The photos come from more than one camera!</translation>
    </message>
    <message>
        <source>No calibration data for camera %1. Would you like to calibrate it now?</source>
        <translation>No calibration data for camera %1. Would you like to calibrate it now?</translation>
    </message>
    <message>
        <source>Calibration needed.</source>
        <translation>Calibration needed.</translation>
    </message>
    <message>
        <source>no GPS</source>
        <translation>no GPS</translation>
    </message>
    <message>
        <source>width</source>
        <translation>width</translation>
    </message>
    <message>
        <source>height</source>
        <translation>height</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>Orvane Help</source>
        <translation>Orvane Help</translation>
    </message>
    <message>
        <source>No web browser could be opened, so the help page is shown here. Its file: %1</source>
        <translation>No web browser could be opened, so the help page is shown here. Its file: %1</translation>
    </message>
</context>
<context>
    <name>ImageBrowsePage</name>
    <message>
        <source>2. Add some images.</source>
        <translation>2. Add some images.</translation>
    </message>
    <message>
        <source>Add Image</source>
        <translation>Add Images</translation>
    </message>
    <message>
        <source>Delete Image</source>
        <translation>Delete Images</translation>
    </message>
    <message>
        <source>Selecting images.
</source>
        <translation>Choose images.
</translation>
    </message>
    <message>
        <source>Loading images ...</source>
        <translation>Loading images ...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>At least add 3 images.</source>
        <translation>Add at least 3 images.</translation>
    </message>
    <message>
        <source>New Project Help</source>
        <translation>New Project Help</translation>
    </message>
    <message>
        <source>At least add 3 images!</source>
        <translation>Add at least 3 images!</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>Add Images</source>
        <translation>Add Images</translation>
    </message>
    <message>
        <source>The list of images could not be written to the temporary folder %1: %2</source>
        <translation>The list of images could not be written to the temporary folder %1: %2</translation>
    </message>
    <message>
        <source>None of the chosen files is a photo that can be read: %1</source>
        <translation>None of the chosen files is a photo that can be read: %1</translation>
    </message>
    <message>
        <source>These files are not photos that can be read and are left out: %1</source>
        <translation>These files are not photos that can be read and are left out: %1</translation>
    </message>
    <message>
        <source>Photos without a GPS position, which the map can not place (%1 of %2): %3</source>
        <translation>Photos without a GPS position, which the map can not place (%1 of %2): %3</translation>
    </message>
    <message>
        <source>A project needs at least 3 photos, and %1 were chosen. Please choose all the photos of the project together (Ctrl+A in the dialog chooses every file of a folder).</source>
        <translation>A project needs at least 3 photos, and %1 were chosen. Please choose all the photos of the project together (Ctrl+A in the dialog chooses every file of a folder).</translation>
    </message>
    <message>
        <source>Images *.png *.bmp *.jpg *.jpeg *.tif(*.png *.bmp *.jpg *.jpeg *.tif);</source>
        <translation>Images (*.png *.bmp *.jpg *.jpeg *.tif)</translation>
    </message>
    <message>
        <source>%1 images added.</source>
        <translation>%1 images added.</translation>
    </message>
</context>
<context>
    <name>InternetPage</name>
    <message>
        <source>IP Address:</source>
        <translation>IP Address:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Enter the host name or IP address of the stream&apos;s sender.</source>
        <translation>Enter the host name or IP address of the stream&apos;s sender.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a host name or an IP address.</source>
        <translation>&quot;%1&quot; is not a host name or an IP address.</translation>
    </message>
    <message>
        <source>The port must be a number from 1 to 65535.</source>
        <translation>The port must be a number from 1 to 65535.</translation>
    </message>
</context>
<context>
    <name>JpegPicture</name>
    <message>
        <source>has more than %1 scans, more than any camera writes</source>
        <translation>has more than %1 scans, more than any camera writes</translation>
    </message>
    <message>
        <source>holds no picture data for the %1 x %2 pixels it states</source>
        <translation>holds no picture data for the %1 x %2 pixels it states</translation>
    </message>
    <message>
        <source>Picture not decoded: %1 %2</source>
        <translation>Picture not decoded: %1 %2</translation>
    </message>
</context>
<context>
    <name>LinkReport</name>
    <message>
        <source>Waiting for the stream at %1.</source>
        <translation>Waiting for the stream at %1.</translation>
    </message>
    <message>
        <source>Connected to the stream at %1.</source>
        <translation>Connected to the stream at %1.</translation>
    </message>
    <message>
        <source>The peer at %1 does not send a frame stream.</source>
        <translation>The peer at %1 does not send a frame stream.</translation>
    </message>
    <message>
        <source>The peer at %1 does not send a frame stream (%2 connections in a row).</source>
        <translation>The peer at %1 does not send a frame stream (%2 connections in a row).</translation>
    </message>
    <message>
        <source>The stream at %1 dropped; waiting for it again.</source>
        <translation>The stream at %1 dropped; waiting for it again.</translation>
    </message>
    <message>
        <source>The stream at %1 dropped %2 times in a row; waiting for it again.</source>
        <translation>The stream at %1 dropped %2 times in a row; waiting for it again.</translation>
    </message>
</context>
<context>
    <name>LiveRunLog</name>
    <message>
        <source>%1 live frames skipped: newer frames arrived before the engine could take them (%2 of %3 received in this run).</source>
        <translation>%1 live frames skipped: newer frames arrived before the engine could take them (%2 of %3 received in this run).</translation>
    </message>
    <message>
        <source>Live run: %1 frames received, %2 mapped, %3 skipped.</source>
        <translation>Live run: %1 frames received, %2 mapped, %3 skipped.</translation>
    </message>
    <message>
        <source>Live run: %1 frames received, %2 mapped, %3 skipped, %4 not placed by the engine, %5 let go by the engine, %6 still queued at Stop.</source>
        <translation>Live run: %1 frames received, %2 mapped, %3 skipped, %4 not placed by the engine, %5 let go by the engine, %6 still queued at Stop.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>FrameVisualizer</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>MatViewer</source>
        <translation>Image viewer</translation>
    </message>
    <message>
        <source>Window showed.</source>
        <translation>Window shown.</translation>
    </message>
    <message>
        <source>Failed to create OrvaneSystem.</source>
        <translation>Failed to create OrvaneSystem.</translation>
    </message>
    <message>
        <source>&amp;ToolBar</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>Sparse PointCloud (*.ply)</source>
        <translation>Sparse point cloud (*.ply)</translation>
    </message>
    <message>
        <source>OrthoImage Export (*.png)</source>
        <translation>Ortho image (*.png)</translation>
    </message>
    <message>
        <source>OrthoImage Export (*.tif)</source>
        <translation>Ortho image (*.tif)</translation>
    </message>
    <message>
        <source>Export Other Data</source>
        <translation>Export Other Data</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>&amp;History</translation>
    </message>
    <message>
        <source>&amp;Global Option</source>
        <translation>&amp;Global Options</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Project</source>
        <translation>&amp;Project</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stop</translation>
    </message>
    <message>
        <source>Project &amp;Options</source>
        <translation>Project &amp;Options</translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation>&amp;Home</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>&amp;Calibrator</source>
        <translation>&amp;Calibrator</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>&amp;Window</translation>
    </message>
    <message>
        <source>Tool&amp;Bar</source>
        <translation>Tool&amp;bar</translation>
    </message>
    <message>
        <source>&amp;SideBar</source>
        <translation>&amp;Side Bar</translation>
    </message>
    <message>
        <source>&amp;Terminal</source>
        <translation>&amp;Terminal</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Hel&amp;p</source>
        <translation>Hel&amp;p</translation>
    </message>
    <message>
        <source>&amp;Global Options</source>
        <translation>&amp;Global Options</translation>
    </message>
    <message>
        <source>&amp;Project Options</source>
        <translation>&amp;Project Options</translation>
    </message>
    <message>
        <source>Create a new project.</source>
        <translation>Create a new project.</translation>
    </message>
    <message>
        <source>Open a file.</source>
        <translation>Open a file.</translation>
    </message>
    <message>
        <source>Save the project to disk.</source>
        <translation>Save the project to disk.</translation>
    </message>
    <message>
        <source>Export pointcloud and ortho-image.</source>
        <translation>Export the point cloud and the ortho image.</translation>
    </message>
    <message>
        <source>Choose a file.
</source>
        <translation>Choose a file.
</translation>
    </message>
    <message>
        <source>Can not open file </source>
        <translation>Cannot open file </translation>
    </message>
    <message>
        <source>Failed to open project </source>
        <translation>Failed to open project </translation>
    </message>
    <message>
        <source>Filed to open file </source>
        <translation>Failed to open file </translation>
    </message>
    <message>
        <source>Loading project data for visualizer ...</source>
        <translation>Loading the project&apos;s data for the views ...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Please on a project first!
</source>
        <translation>Please open a project first!</translation>
    </message>
    <message>
        <source>Unable to handle GObject type:</source>
        <translation>Unable to handle GObject type:</translation>
    </message>
    <message>
        <source>Failed to start!</source>
        <translation>Failed to start!</translation>
    </message>
    <message>
        <source>No opened project to save!</source>
        <translation>No project is open to save!</translation>
    </message>
    <message>
        <source>Failed to save project to </source>
        <translation>Failed to save the project to </translation>
    </message>
    <message>
        <source>Save point cloud to a file.
</source>
        <translation>Save point cloud to a file.
</translation>
    </message>
    <message>
        <source>Save ortho image to a png file.
</source>
        <translation>Save the ortho image to a PNG file.
</translation>
    </message>
    <message>
        <source>Save ortho image to a tif file.
</source>
        <translation>Save the ortho image to a TIFF file.
</translation>
    </message>
    <message>
        <source>Save orvane results to file.
</source>
        <translation>Save Orvane results to a file.
</translation>
    </message>
    <message>
        <source>File exported to </source>
        <translation>File exported to </translation>
    </message>
    <message>
        <source>No data folder with Orvane.cfg was found beside the program: the camera calibrations and the calibration program are not set up.</source>
        <translation>No data folder with Orvane.cfg was found beside the program: the camera calibrations and the calibration program are not set up.</translation>
    </message>
    <message>
        <source>Data folder: </source>
        <translation>Data folder: </translation>
    </message>
    <message>
        <source>The help pages are not installed: %1 is missing.</source>
        <translation>The help pages are not installed: %1 is missing.</translation>
    </message>
    <message>
        <source>%1 received, %2 mapped, %3 skipped</source>
        <translation>%1 received, %2 mapped, %3 skipped</translation>
    </message>
    <message>
        <source>Photos of project %3 are missing: %1 of %2. The first was expected at %4.
Put the photos back, or the project beside them, and open it again: the missing photos can not be mapped.</source>
        <translation>Photos of project %3 are missing: %1 of %2. The first was expected at %4.
Put the photos back, or the project beside them, and open it again: the missing photos can not be mapped.</translation>
    </message>
    <message>
        <source>Photos left out of the run because their picture could not be read: %1 (the first: %2).</source>
        <translation>Photos left out of the run because their picture could not be read: %1 (the first: %2).</translation>
    </message>
    <message>
        <source>Failed to start: none of the %1 photos of the project can be read (the first: %2).</source>
        <translation>Failed to start: none of the %1 photos of the project can be read (the first: %2).</translation>
    </message>
    <message>
        <source>Nothing to export yet: start the project, and export once it has mapped some photos.</source>
        <translation>Nothing to export yet: start the project, and export once it has mapped some photos.</translation>
    </message>
    <message>
        <source>Exporting %1 ...</source>
        <translation>Exporting %1 ...</translation>
    </message>
    <message>
        <source>Can not export to %1: the name must end in .ply, .png, .tif or .tiff.</source>
        <translation>Can not export to %1: the name must end in .ply, .png, .tif or .tiff.</translation>
    </message>
    <message>
        <source>Failed to export %1: it could not be written. Is the disk full, or the folder not writable? An earlier file of that name is kept.</source>
        <translation>Failed to export %1: it could not be written. Is the disk full, or the folder not writable? An earlier file of that name is kept.</translation>
    </message>
    <message>
        <source>The file %1 exists already. Replace it?</source>
        <translation>The file %1 exists already. Replace it?</translation>
    </message>
    <message>
        <source>The ortho image&apos;s world file %1 exists already. Replace it?</source>
        <translation>The ortho image&apos;s world file %1 exists already. Replace it?</translation>
    </message>
    <message>
        <source>Map offline: showing cached tiles only.</source>
        <translation>Map offline: showing cached tiles only.</translation>
    </message>
    <message>
        <source>The calibration program ended and wrote no calibration into the calibration folder %1.
It calibrates the camera of a new project&apos;s photos: choose File &gt; New and add the photos; when their camera has no calibration, the camera page offers to calibrate it and uses the calibration at once.</source>
        <translation>The calibration program ended and wrote no calibration into the calibration folder %1.
It calibrates the camera of a new project&apos;s photos: choose File &gt; New and add the photos; when their camera has no calibration, the camera page offers to calibrate it and uses the calibration at once.</translation>
    </message>
    <message>
        <source>The calibration program wrote %1 into the calibration folder %2. New projects of that camera take it.</source>
        <translation>The calibration program wrote %1 into the calibration folder %2. New projects of that camera take it.</translation>
    </message>
    <message>
        <source>Project saved to %1</source>
        <translation>Project saved to %1</translation>
    </message>
    <message>
        <source>No opened project to export!</source>
        <translation>No project is open to export!</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>Saved %1</translation>
    </message>
    <message>
        <source>SideBar</source>
        <translation>Side Bar</translation>
    </message>
    <message>
        <source>SDK %1 loaded.</source>
        <translation>SDK %1 loaded.</translation>
    </message>
    <message>
        <source>Execute:Ombrel %1 failed.
</source>
        <translation>The calibration program failed (Ombrel %1).</translation>
    </message>
    <message>
        <source>No Commands &quot;%1&quot; implemented (para:%2).</source>
        <translation>No command &quot;%1&quot; is implemented (parameters: %2).</translation>
    </message>
    <message>
        <source>Config Warning</source>
        <translation>Configuration Warning</translation>
    </message>
    <message>
        <source>Orvane Project (*.orv);;TIFF Image (*.tif *.tiff);;Allfile (*.*)</source>
        <translation>Orvane project (*.orv);;TIFF image (*.tif *.tiff);;All files (*)</translation>
    </message>
    <message>
        <source>Project %1 opened.</source>
        <translation>Project %1 opened.</translation>
    </message>
    <message>
        <source>Orvane Project: %1</source>
        <translation>Orvane Project: %1</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>PointClould (*.ply)</source>
        <translation>Point cloud (*.ply)</translation>
    </message>
    <message>
        <source>PNG (*.png)</source>
        <translation>PNG (*.png)</translation>
    </message>
    <message>
        <source>tif (*.tif *.tiff)</source>
        <translation>TIFF (*.tif *.tiff)</translation>
    </message>
    <message>
        <source>Images (*.png *.tif *.tiff);;PointClould (*.ply)</source>
        <translation>Images (*.png *.tif *.tiff);;Point cloud (*.ply)</translation>
    </message>
    <message>
        <source>The map tile cache %1 could not be read: it was moved to %2 and a new one made.</source>
        <translation>The map tile cache %1 could not be read: it was moved to %2 and a new one made.</translation>
    </message>
    <message>
        <source>The map tile cache %1 cannot be read or moved aside: map tiles are not kept.</source>
        <translation>The map tile cache %1 cannot be read or moved aside: map tiles are not kept.</translation>
    </message>
    <message>
        <source>Language switched. Texts shown before the switch, such as these log lines and windows open now, change at the next start.</source>
        <translation>Language switched. Texts shown before the switch, such as these log lines and windows open now, change at the next start.</translation>
    </message>
    <message>
        <source>A restart completes the switch.</source>
        <translation>A restart completes the switch.</translation>
    </message>
    <message>
        <source>%1 is a link to %2. The export writes the files beside the image only into real files, never through a link, so nothing was exported. Remove the link and export again.</source>
        <translation>%1 is a link to %2. The export writes the files beside the image only into real files, never through a link, so nothing was exported. Remove the link and export again.</translation>
    </message>
    <message>
        <source>%1 is no regular file (a folder, a pipe or a device), so nothing was exported. Move it away and export again.</source>
        <translation>%1 is no regular file (a folder, a pipe or a device), so nothing was exported. Move it away and export again.</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes, too many for a world file: it is some other file, which the export leaves as it is, so nothing was exported. Move it away and export again.</source>
        <translation>%1 holds %2 bytes, too many for a world file: it is some other file, which the export leaves as it is, so nothing was exported. Move it away and export again.</translation>
    </message>
    <message>
        <source>The ortho image&apos;s world file %1 and coordinate system file %2 exist already. Replace them?</source>
        <translation>The ortho image&apos;s world file %1 and coordinate system file %2 exist already. Replace them?</translation>
    </message>
    <message>
        <source>The ortho image&apos;s coordinate system file %1 exists already. Replace it?</source>
        <translation>The ortho image&apos;s coordinate system file %1 exists already. Replace it?</translation>
    </message>
    <message>
        <source>%1 is a link to %2. Exporting to it replaces %2, not the link. Replace it?</source>
        <translation>%1 is a link to %2. Exporting to it replaces %2, not the link. Replace it?</translation>
    </message>
    <message>
        <source>%1 lies behind the link %2, which points to %3. Exporting to it replaces the file there. Replace it?</source>
        <translation>%1 lies behind the link %2, which points to %3. Exporting to it replaces the file there. Replace it?</translation>
    </message>
    <message>
        <source>%1 can not be placed on the map: there is no world file %2 beside it, which says where the image lies.</source>
        <translation>%1 can not be placed on the map: there is no world file %2 beside it, which says where the image lies.</translation>
    </message>
    <message>
        <source>The map tile server %1 refuses tiles (HTTP status %2): the map shows cached tiles.</source>
        <translation>The map tile server %1 refuses tiles (HTTP status %2): the map shows cached tiles.</translation>
    </message>
    <message>
        <source>, %1 not placed, %2 let go, %3 queued</source>
        <translation>, %1 not placed, %2 let go, %3 queued</translation>
    </message>
</context>
<context>
    <name>MapPointWidget</name>
    <message>
        <source>Picture no longer kept</source>
        <translation>Picture no longer kept</translation>
    </message>
    <message>
        <source>Photo not readable</source>
        <translation>Photo not readable</translation>
    </message>
</context>
<context>
    <name>MapRipForm</name>
    <message>
        <source>MapRipper</source>
        <translation>MapRipper</translation>
    </message>
    <message>
        <source>Currently ripping from:</source>
        <translation>Currently ripping from:</translation>
    </message>
    <message>
        <source>Downloading tile</source>
        <translation>Downloading tile</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Currently ripping from: %1 at Zoom level %2</source>
        <translation>Currently ripping from: %1 at Zoom level %2</translation>
    </message>
    <message>
        <source>Downloading tile %1 of %2</source>
        <translation>Downloading tile %1 of %2</translation>
    </message>
</context>
<context>
    <name>MapType</name>
    <message>
        <source>GoogleHybridChina</source>
        <translation>Google hybrid (China)</translation>
    </message>
    <message>
        <source>GoogleMap</source>
        <translation>Google map</translation>
    </message>
    <message>
        <source>GoogleSatellite</source>
        <translation>Google satellite</translation>
    </message>
    <message>
        <source>GoogleHybrid</source>
        <translation>Google hybrid</translation>
    </message>
    <message>
        <source>GaoDeMap</source>
        <translation>GaoDe map</translation>
    </message>
    <message>
        <source>GaoDeSatellite</source>
        <translation>GaoDe satellite</translation>
    </message>
    <message>
        <source>GoogleMapChina</source>
        <translation>Google map (China)</translation>
    </message>
    <message>
        <source>GoogleSatelliteChina</source>
        <translation>Google satellite (China)</translation>
    </message>
    <message>
        <source>BingSatellite</source>
        <translation>Bing satellite</translation>
    </message>
</context>
<context>
    <name>NetworkCameras</name>
    <message>
        <source>no calibration folder is set (MainWindow.CalibFolder, or the data folder&apos;s calib)</source>
        <translation>no calibration folder is set (MainWindow.CalibFolder, or the data folder&apos;s calib)</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 does not exist</translation>
    </message>
    <message>
        <source>No calibration for the live camera %1: %2. Its frames carry no camera model.</source>
        <translation>No calibration for the live camera %1: %2. Its frames carry no camera model.</translation>
    </message>
</context>
<context>
    <name>NewWidzard</name>
    <message>
        <source>Create a new project.</source>
        <translation>Create a new project.</translation>
    </message>
    <message>
        <source>Create Project Warning</source>
        <translation>Create Project Warning</translation>
    </message>
    <message>
        <source>A project file &quot;%1&quot; exists already. Replace it? Its frames, camera and options are lost.</source>
        <translation>A project file &quot;%1&quot; exists already. Replace it? Its frames, camera and options are lost.</translation>
    </message>
</context>
<context>
    <name>OptionPage</name>
    <message>
        <source>You are creating project &quot;%1&quot; at %2.</source>
        <translation>You are creating project &quot;%1&quot; at %2.</translation>
    </message>
</context>
<context>
    <name>OptionWidget</name>
    <message>
        <source>Project Options</source>
        <translation>Project Options</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Reset</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>SLAM</source>
        <translation>SLAM</translation>
    </message>
    <message>
        <source>Tessara</source>
        <translation>Tessara</translation>
    </message>
</context>
<context>
    <name>OrthoReader</name>
    <message>
        <source>Can not read %1: it is no TIFF image.</source>
        <translation>Can not read %1: it is no TIFF image.</translation>
    </message>
    <message>
        <source>Reading %1 was ended: the engine is stopping.</source>
        <translation>Reading %1 was ended: the engine is stopping.</translation>
    </message>
    <message>
        <source>Can not read %1: it is missing or no regular file.</source>
        <translation>Can not read %1: it is missing or no regular file.</translation>
    </message>
    <message>
        <source>Reading %1: %2 x %3 pixels, shown at full resolution.</source>
        <translation>Reading %1: %2 x %3 pixels, shown at full resolution.</translation>
    </message>
    <message>
        <source>Reading %1: %2 x %3 pixels, shown at %4 x %5 pixels, 1/%6 of their resolution.</source>
        <translation>Reading %1: %2 x %3 pixels, shown at %4 x %5 pixels, 1/%6 of their resolution.</translation>
    </message>
    <message>
        <source>Reading %1: %2 x %3 pixels, shown at %4 x %5 pixels, 1/%6 of their resolution, from the file&apos;s own copy of %7 x %8 pixels.</source>
        <translation>Reading %1: %2 x %3 pixels, shown at %4 x %5 pixels, 1/%6 of their resolution, from the file&apos;s own copy of %7 x %8 pixels.</translation>
    </message>
    <message>
        <source>Can not read %1: its tiles of %2 x %3 pixels are too large to be read a piece at a time.</source>
        <translation>Can not read %1: its tiles of %2 x %3 pixels are too large to be read a piece at a time.</translation>
    </message>
    <message>
        <source>Can not read %1: its strips of %2 x %3 pixels are too large to be read a piece at a time.</source>
        <translation>Can not read %1: its strips of %2 x %3 pixels are too large to be read a piece at a time.</translation>
    </message>
    <message>
        <source>Can not read %1: there is no memory for its pixels.</source>
        <translation>Can not read %1: there is no memory for its pixels.</translation>
    </message>
    <message>
        <source>Can not read %1: it states no size.</source>
        <translation>Can not read %1: it states no size.</translation>
    </message>
    <message>
        <source>No usable world file %1; %2 can not be placed on the map.</source>
        <translation>No usable world file %1; %2 can not be placed on the map.</translation>
    </message>
    <message>
        <source>Can not read %1: it states %2 x %3 pixels, more than an ortho image may have (%4), and holds no reduced-resolution copy that may be read in their place.</source>
        <translation>Can not read %1: it states %2 x %3 pixels, more than an ortho image may have (%4), and holds no reduced-resolution copy that may be read in their place.</translation>
    </message>
    <message>
        <source>%1 (libtiff: %2)</source>
        <translation>%1 (libtiff: %2)</translation>
    </message>
    <message>
        <source>Can not read %1: the file ends inside its tile %2.</source>
        <translation>Can not read %1: the file ends inside its tile %2.</translation>
    </message>
    <message>
        <source>Can not read %1: the file ends inside its strip %2.</source>
        <translation>Can not read %1: the file ends inside its strip %2.</translation>
    </message>
    <message>
        <source>Can not read %1: its pieces came out of order at piece %2.</source>
        <translation>Can not read %1: its pieces came out of order at piece %2.</translation>
    </message>
    <message>
        <source>Can not read %1: its tile %2 is damaged.</source>
        <translation>Can not read %1: its tile %2 is damaged.</translation>
    </message>
    <message>
        <source>Can not read %1: its strip %2 is damaged.</source>
        <translation>Can not read %1: its strip %2 is damaged.</translation>
    </message>
    <message>
        <source>Can not read %1: some of its rows were never read.</source>
        <translation>Can not read %1: some of its rows were never read.</translation>
    </message>
    <message>
        <source>Reading %1: %2 x %3 pixels of %4 x %5 m, resampled onto zoom level %6 at %7 x %8 pixels.</source>
        <translation>Reading %1: %2 x %3 pixels of %4 x %5 m, resampled onto zoom level %6 at %7 x %8 pixels.</translation>
    </message>
    <message>
        <source>%1 can not be placed on the map: %2 names a projection other than the map&apos;s (Web Mercator).</source>
        <translation>%1 can not be placed on the map: %2 names a projection other than the map&apos;s (Web Mercator).</translation>
    </message>
    <message>
        <source>%1 can not be placed on the map: its world file %2 turns or mirrors it, and the map shows images north up.</source>
        <translation>%1 can not be placed on the map: its world file %2 turns or mirrors it, and the map shows images north up.</translation>
    </message>
    <message>
        <source>%1 can not be placed on the map: its world file %2 puts it beyond the map&apos;s edge.</source>
        <translation>%1 can not be placed on the map: its world file %2 puts it beyond the map&apos;s edge.</translation>
    </message>
</context>
<context>
    <name>OrvaneFrame</name>
    <message>
        <source>Failed to load image: %1</source>
        <translation>Failed to load image: %1</translation>
    </message>
</context>
<context>
    <name>OrvaneFrameListWidget</name>
    <message>
        <source>Reading EXIF ...</source>
        <translation>Reading EXIF ...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>OrvaneProject</name>
    <message>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>Internet</translation>
    </message>
    <message>
        <source>load project: </source>
        <translation>load project: </translation>
    </message>
    <message>
        <source>Opening of %1 cancelled</source>
        <translation>Opening of %1 cancelled</translation>
    </message>
    <message>
        <source>Can not parse input project file</source>
        <translation>Can not parse input project file</translation>
    </message>
    <message>
        <source>Not a project file: </source>
        <translation>Not a project file: </translation>
    </message>
    <message>
        <source>   projectName:   </source>
        <translation>   projectName:   </translation>
    </message>
    <message>
        <source>   projectFolder: </source>
        <translation>   projectFolder: </translation>
    </message>
    <message>
        <source>   projectType:   </source>
        <translation>   projectType:   </translation>
    </message>
    <message>
        <source>A new map begins with the stream&apos;s newest frames; the map of the earlier run is not kept.</source>
        <translation>A new map begins with the stream&apos;s newest frames; the map of the earlier run is not kept.</translation>
    </message>
    <message>
        <source>A new map begins from the first photo; the map of the earlier run is not kept.</source>
        <translation>A new map begins from the first photo; the map of the earlier run is not kept.</translation>
    </message>
    <message>
        <source>Project processed in </source>
        <translation>Project processed in </translation>
    </message>
    <message>
        <source> seconds.</source>
        <translation> seconds.</translation>
    </message>
    <message>
        <source>Process aborded since no SDK or Dataset loaded.</source>
        <translation>Processing stopped: no engine or dataset is loaded.</translation>
    </message>
    <message>
        <source>Left out %1 photos whose picture could not be read; the first: %2</source>
        <translation>Left out %1 photos whose picture could not be read; the first: %2</translation>
    </message>
    <message>
        <source>%1 of %2 live frames have no GPS position; they are not on the map.</source>
        <translation>%1 of %2 live frames have no GPS position; they are not on the map.</translation>
    </message>
    <message>
        <source>%1 of %2 photos have no GPS position; they are not on the map.</source>
        <translation>%1 of %2 photos have no GPS position; they are not on the map.</translation>
    </message>
    <message>
        <source>%1 of %2 photos mapped.</source>
        <translation>%1 of %2 photos mapped.</translation>
    </message>
    <message>
        <source>No dataset exist</source>
        <translation>The project has no dataset.</translation>
    </message>
    <message>
        <source>The project has no photos.</source>
        <translation>The project has no photos.</translation>
    </message>
    <message>
        <source>Can not obtain frames</source>
        <translation>Cannot list the project&apos;s frames.</translation>
    </message>
    <message>
        <source>The project&apos;s photos could not be listed.</source>
        <translation>The project&apos;s photos could not be listed.</translation>
    </message>
    <message>
        <source>Can not save a project whose camera %1 has no calibration</source>
        <translation>Cannot save a project whose camera %1 has no calibration</translation>
    </message>
    <message>
        <source>The camera &quot;%1&quot; of the photos has no calibration, without which the project could not be opened again. Give the camera its parameters on the camera page of the new-project wizard.</source>
        <translation>The camera &quot;%1&quot; of the photos has no calibration, without which the project could not be opened again. Give the camera its parameters on the camera page of the new-project wizard.</translation>
    </message>
    <message>
        <source>Can not write the thumbnail of %1</source>
        <translation>Cannot write the thumbnail of %1</translation>
    </message>
</context>
<context>
    <name>OrvaneVisualizer</name>
    <message>
        <source>Can not load visualize plugin %1</source>
        <translation>Cannot load the visualizer plug-in %1</translation>
    </message>
</context>
<context>
    <name>PanelPictures</name>
    <message>
        <source>Failed to load image: %1</source>
        <translation>Failed to load image: %1</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>states %1 x %2 pixels, more than %3 (%4)</source>
        <translation>states %1 x %2 pixels, more than %3 (%4)</translation>
    </message>
    <message>
        <source>Picture not decoded: %1 %2</source>
        <translation>Picture not decoded: %1 %2</translation>
    </message>
</context>
<context>
    <name>ProjectDocument</name>
    <message>
        <source>Not read: project file %1 holds more than %2 elements, attributes and texts.</source>
        <translation>Not read: project file %1 holds more than %2 elements, attributes and texts.</translation>
    </message>
    <message>
        <source>Not read: project file %1 has a tag with more than %2 attributes.</source>
        <translation>Not read: project file %1 has a tag with more than %2 attributes.</translation>
    </message>
    <message>
        <source>Not read: project file %1 nests elements more than %2 deep.</source>
        <translation>Not read: project file %1 nests elements more than %2 deep.</translation>
    </message>
    <message>
        <source>Not read: project file %1 holds more than %2 variables.</source>
        <translation>Not read: project file %1 holds more than %2 variables.</translation>
    </message>
    <message>
        <source>Not read: project file %1 holds variables of more than %2 bytes.</source>
        <translation>Not read: project file %1 holds variables of more than %2 bytes.</translation>
    </message>
    <message>
        <source>Not read: project file %1 is a script of more than %2 bytes.</source>
        <translation>Not read: project file %1 is a script of more than %2 bytes.</translation>
    </message>
</context>
<context>
    <name>ProjectNamePage</name>
    <message>
        <source>1. Choose the project type and location.</source>
        <translation>1. Choose the project type and location.</translation>
    </message>
    <message>
        <source>Project name:</source>
        <translation>Project name:</translation>
    </message>
    <message>
        <source>Create in Folder:</source>
        <translation>Create in folder:</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Ortho</source>
        <translation>Ortho</translation>
    </message>
    <message>
        <source>Oblique</source>
        <translation>Oblique</translation>
    </message>
    <message>
        <source>Would you like to create a ortho or oblique project?</source>
        <translation>Would you like to create an ortho or an oblique project?</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>IP TCP/UDP</source>
        <translation>IP TCP/UDP</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>Please choose the data source:</source>
        <translation>Please choose the data source:</translation>
    </message>
    <message>
        <source>Choose a directory.
</source>
        <translation>Choose a folder.
</translation>
    </message>
    <message>
        <source>Please enter the project name and location.</source>
        <translation>Please enter the project name and location.</translation>
    </message>
    <message>
        <source>Create Project Help</source>
        <translation>Create Project Help</translation>
    </message>
    <message>
        <source>Please set the project name and location!</source>
        <translation>Please set the project name and location!</translation>
    </message>
    <message>
        <source>Create Project Warning</source>
        <translation>Create Project Warning</translation>
    </message>
    <message>
        <source>Optimization for oblique sequences is not ready, reset to ortho.</source>
        <translation>Oblique sequences are not optimized yet: the project is set back to ortho.</translation>
    </message>
    <message>
        <source>Failed to create folder. Please make sure the project folder and projectname are valid.</source>
        <translation>Failed to create the folder. Please make sure that the project folder and the project name are valid.</translation>
    </message>
</context>
<context>
    <name>ProjectOpening</name>
    <message>
        <source>Opening the project %1 ...</source>
        <translation>Opening the project %1 ...</translation>
    </message>
</context>
<context>
    <name>ProjectSaving</name>
    <message>
        <source>Saving the project ...</source>
        <translation>Saving the project ...</translation>
    </message>
    <message>
        <source>Failed to save the project file &quot;%1&quot;.</source>
        <translation>Failed to save the project file &quot;%1&quot;.</translation>
    </message>
</context>
<context>
    <name>SaveFile</name>
    <message>
        <source>%1 is a link inside the project folder. The program writes its own files there only into real folders and files, so nothing was written through the link. Remove it, or put a real folder or file in its place, and save again.</source>
        <translation>%1 is a link inside the project folder. The program writes its own files there only into real folders and files, so nothing was written through the link. Remove it, or put a real folder or file in its place, and save again.</translation>
    </message>
    <message>
        <source>%1 is no regular file (a folder, a pipe or a device), so it was not replaced.</source>
        <translation>%1 is no regular file (a folder, a pipe or a device), so it was not replaced.</translation>
    </message>
    <message>
        <source>The files could not be written: is the disk full, or the folder not writable?</source>
        <translation>The files could not be written: is the disk full, or the folder not writable?</translation>
    </message>
</context>
<context>
    <name>SettingPathWidget</name>
    <message>
        <source>Browse</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>Choose a Text.
</source>
        <translation>Choose a folder.
</translation>
    </message>
</context>
<context>
    <name>ShowLayerWidget</name>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>All</translation>
    </message>
    <message>
        <source>SLAM</source>
        <translation>SLAM</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Trajectory</source>
        <translation>Trajectory</translation>
    </message>
    <message>
        <source>PointCloud</source>
        <translation>Point cloud</translation>
    </message>
    <message>
        <source>Connects</source>
        <translation>Connections</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation>GPS</translation>
    </message>
    <message>
        <source>CurrentFrame</source>
        <translation>Current frame</translation>
    </message>
    <message>
        <source>FrameStatus</source>
        <translation>Frame status</translation>
    </message>
    <message>
        <source>Terrain</source>
        <translation>Terrain</translation>
    </message>
</context>
<context>
    <name>SlamParasWidget</name>
    <message>
        <source>nFeature</source>
        <translation>Features per photo</translation>
    </message>
    <message>
        <source>MaxOverlap</source>
        <translation>Maximum overlap</translation>
    </message>
    <message>
        <source>LostRestart</source>
        <translation>Restart when lost after</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
</context>
<context>
    <name>Tarnel::InfomationViewer</name>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>value</source>
        <translation>Value</translation>
    </message>
</context>
<context>
    <name>TessaraConfigWidget</name>
    <message>
        <source>Coordinate</source>
        <translation>Coordinates</translation>
    </message>
    <message>
        <source>WarpMode</source>
        <translation>Warp mode</translation>
    </message>
    <message>
        <source>Blender</source>
        <translation>Blending</translation>
    </message>
    <message>
        <source>MaxZoom</source>
        <translation>Maximum zoom</translation>
    </message>
    <message>
        <source>CacheMB</source>
        <translation>Cache size</translation>
    </message>
    <message>
        <source>FittingThreshold</source>
        <translation>Plane fitting threshold</translation>
    </message>
    <message>
        <source>GCJ</source>
        <translation>GCJ-02 (China)</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation>WGS-84 (GPS)</translation>
    </message>
    <message>
        <source>BAIDU</source>
        <translation>BD-09 (Baidu)</translation>
    </message>
    <message>
        <source>Multiband</source>
        <translation>Multi-band</translation>
    </message>
    <message>
        <source>Simple</source>
        <translation>Simple</translation>
    </message>
    <message>
        <source>SeamMultiband</source>
        <translation>Multi-band along seams</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
</context>
<context>
    <name>VideoBrowsePage</name>
    <message>
        <source>Add Video</source>
        <translation>Add Video</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Open Video</source>
        <translation>Open Video</translation>
    </message>
    <message>
        <source>Video File(*.mp4 *.avi *.mov *.AVI *.WMV *.rmvb *.mkv);;All File(*)</source>
        <translation>Video files (*.mp4 *.avi *.mov *.AVI *.WMV *.rmvb *.mkv);;All files (*)</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>You didn&apos;t select any files.</source>
        <translation>You didn&apos;t select any files.</translation>
    </message>
    <message>
        <source>You selected </source>
        <translation>You selected </translation>
    </message>
</context>
<context>
    <name>Visualizer2D</name>
    <message>
        <source>MainWindow.MapType: no map type is called &quot;%1&quot;; showing %2</source>
        <translation>MainWindow.MapType: no map type is called &quot;%1&quot;; showing %2</translation>
    </message>
</context>
<context>
    <name>VisualizerQGLMap</name>
    <message>
        <source>2D</source>
        <translation>2D</translation>
    </message>
    <message>
        <source>3D</source>
        <translation>3D</translation>
    </message>
    <message>
        <source>Visualizer SetMapType: no map type is called &quot;%1&quot;</source>
        <translation>Visualizer SetMapType: no map type is called &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Setted MapType to %1</source>
        <translation>Map type set to %1</translation>
    </message>
</context>
<context>
    <name>mapcontrol::TrailItem</name>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Altitude:</source>
        <translation>Altitude:</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>Time:</translation>
    </message>
</context>
</TS>
