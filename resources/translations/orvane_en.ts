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
        <translation>THE SOFTWARE IS PROVIDED AS IS, WITHOUT WARRANTY OF ANY KIND,
EXPRESS OR IMPLIED,INCLUDING BUT NOT LIMITED TO THE WARRANTIES 
OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND 
NONINFRINGEMENT</translation>
    </message>
    <message>
        <source>close</source>
        <translation>close</translation>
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
        <translation>Browse with a FileDialog.</translation>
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
        <translation>Open some files.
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
        <translation>Choose a directory.
</translation>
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
        <translation>FrameVisualizer</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>MatViewer</source>
        <translation>MatViewer</translation>
    </message>
    <message>
        <source>Window showed.</source>
        <translation>Window showed.</translation>
    </message>
    <message>
        <source>Failed to create OrvaneSystem.</source>
        <translation>Failed to create OrvaneSystem.</translation>
    </message>
    <message>
        <source>&amp;ToolBar</source>
        <translation>&amp;ToolBar</translation>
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
        <translation>Sparse PointCloud (*.ply)</translation>
    </message>
    <message>
        <source>OrthoImage Export (*.png)</source>
        <translation>OrthoImage Export (*.png)</translation>
    </message>
    <message>
        <source>OrthoImage Export (*.tif)</source>
        <translation>OrthoImage Export (*.tif)</translation>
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
        <translation>&amp;Global Option</translation>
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
        <translation>Tool&amp;Bar</translation>
    </message>
    <message>
        <source>&amp;SideBar</source>
        <translation>&amp;SideBar</translation>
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
        <translation>Export pointcloud and ortho-image.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>This version of Orvane cannot open files yet: </source>
        <translation>This version of Orvane cannot open files yet: </translation>
    </message>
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
    <name>ShowLayerWidget</name>
    <message>
        <source>Layers</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>Root</translation>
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
        <translation>PointCloud</translation>
    </message>
    <message>
        <source>Connects</source>
        <translation>Connects</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation>GPS</translation>
    </message>
    <message>
        <source>CurrentFrame</source>
        <translation>CurrentFrame</translation>
    </message>
    <message>
        <source>FrameStatus</source>
        <translation>FrameStatus</translation>
    </message>
    <message>
        <source>Terrain</source>
        <translation>Terrain</translation>
    </message>
</context>
</TS>
