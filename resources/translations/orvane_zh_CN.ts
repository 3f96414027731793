<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Encapsulated SLAM and 3D reconstruction techniques</source>
        <translation>封装的 SLAM 与三维重建技术</translation>
    </message>
    <message>
        <source>Orvane is made by the Orvane developers: it turns drone imagery into maps while the drone flies.</source>
        <translation>Orvane 由 Orvane 开发者制作：在无人机飞行的同时把航拍影像变成地图。</translation>
    </message>
    <message>
        <source>Related website:</source>
        <translation>相关网站：</translation>
    </message>
    <message>
        <source>THE SOFTWARE IS PROVIDED AS IS, WITHOUT WARRANTY OF ANY KIND,
EXPRESS OR IMPLIED,INCLUDING BUT NOT LIMITED TO THE WARRANTIES 
OF MERCHANTABILITY, FITNESS FOR A PARTICULAR PURPOSE AND 
NONINFRINGEMENT</source>
        <translation>本软件按“原样”提供，不附带任何明示或暗示的担保，
包括但不限于对适销性、特定用途适用性
及不侵权的担保。</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>The help pages are not installed: %1 is missing.</source>
        <translation>帮助页面没有安装：找不到 %1。</translation>
    </message>
    <message>
        <source>OrvaneGUI %1, SDK %2</source>
        <translation>OrvaneGUI %1，SDK %2</translation>
    </message>
    <message>
        <source>About Orvane</source>
        <translation>关于 Orvane</translation>
    </message>
</context>
<context>
    <name>BackgroundWork</name>
    <message>
        <source>Cancelling ...</source>
        <translation>正在取消 ...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CDecoder</name>
    <message>
        <source>The live H.264 stream cut a picture at the end of a packet: from now on each picture waits until the next one begins, and pictures that refer to the cut one are left out until the next key picture.</source>
        <translation>实时 H.264 流在数据包末尾截断了一幅画面：此后每幅画面都要等到下一幅开始才送出，引用被截断画面的画面将被略过，直到下一个关键画面。</translation>
    </message>
    <message>
        <source>H.264 stream</source>
        <translation>H.264 视频流</translation>
    </message>
    <message>
        <source>%1 pictures of the live H.264 stream were skipped while waiting for a key picture.</source>
        <translation>等待关键画面期间跳过了实时 H.264 流中的 %1 幅画面。</translation>
    </message>
</context>
<context>
    <name>CacheFolder</name>
    <message>
        <source>Mosaic cache folder %1 is not used: it lies outside the project folder; the engine keeps its tiles in the temporary folder</source>
        <translation>不使用镶嵌图缓存文件夹 %1：它位于项目文件夹之外；引擎将其瓦片保存在临时文件夹中</translation>
    </message>
    <message>
        <source>Mosaic cache folder %1 is not used: it is reached through the link %2 inside the project folder; the engine keeps its tiles in the temporary folder</source>
        <translation>不使用镶嵌图缓存文件夹 %1：它经由项目文件夹内的链接 %2 到达；引擎将其瓦片保存在临时文件夹中</translation>
    </message>
    <message>
        <source>Mosaic cache folder %1 is used as it is and not emptied: it is no cache folder this program made inside the project folder</source>
        <translation>镶嵌图缓存文件夹 %1 按原样使用，不予清空：它不是本程序在项目文件夹内创建的缓存文件夹</translation>
    </message>
</context>
<context>
    <name>DatasetImages</name>
    <message>
        <source>Can not open image list: %1</source>
        <translation>无法打开图像列表：%1</translation>
    </message>
    <message>
        <source>Not read: project file %1 lists more than %2 frames.</source>
        <translation>未读取：项目文件 %1 列出的帧超过 %2 个。</translation>
    </message>
    <message>
        <source>Not read: project file %1 names an image path of more than %2 bytes.</source>
        <translation>未读取：项目文件 %1 中有超过 %2 字节的图像路径。</translation>
    </message>
</context>
<context>
    <name>DatasetNetwork</name>
    <message>
        <source>The project %1 names the port &quot;%2&quot; for its stream: a port is a number from 1 to 65535. Correct &quot;Dataset.Port&quot; in the project file.</source>
        <translation>项目 %1 为其视频流指定的端口“%2”无效：端口必须是 1 到 65535 之间的数字。请在项目文件中更正“Dataset.Port”。</translation>
    </message>
</context>
<context>
    <name>FileChooseWidget</name>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Browse with a FileDialog.</source>
        <translation>用文件对话框浏览。</translation>
    </message>
    <message>
        <source>Open a file.
</source>
        <translation>打开一个文件。
</translation>
    </message>
    <message>
        <source>Open some files.
</source>
        <translation>打开多个文件。
</translation>
    </message>
    <message>
        <source>Save to a file.
</source>
        <translation>保存到文件。
</translation>
    </message>
    <message>
        <source>Choose a directory.
</source>
        <translation>选择一个文件夹。
</translation>
    </message>
</context>
<context>
    <name>FrameImage</name>
    <message>
        <source>Failed to read image: %1</source>
        <translation>无法读取图像：%1</translation>
    </message>
</context>
<context>
    <name>GLobalOptionWidget</name>
    <message>
        <source>Orvane Options</source>
        <translation>Orvane 选项</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>MapType</source>
        <translation>地图类型</translation>
    </message>
    <message>
        <source>DefaultZoom</source>
        <translation>默认缩放级别</translation>
    </message>
    <message>
        <source>MapCacheSize</source>
        <translation>地图缓存大小</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>应用(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>重置(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>Failed to save the settings file &quot;%1&quot;.</source>
        <translation>无法保存设置文件“%1”。</translation>
    </message>
</context>
<context>
    <name>GPSYRPEditPage</name>
    <message>
        <source>Use EXIF camera model</source>
        <translation>使用 EXIF 相机模型</translation>
    </message>
    <message>
        <source>Several cameras</source>
        <translation>多台相机</translation>
    </message>
    <message>
        <source>The images come from %1 cameras (%2). A project takes the images of one camera only: please go back and delete the others.</source>
        <translation>这些图像来自 %1 台相机（%2）。一个项目只能使用一台相机的图像：请返回并删除其他相机的图像。</translation>
    </message>
    <message>
        <source>ImageFile</source>
        <translation>图像文件</translation>
    </message>
    <message>
        <source>DataTime</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Longtitude</source>
        <translation>经度</translation>
    </message>
    <message>
        <source>Latitude</source>
        <translation>纬度</translation>
    </message>
    <message>
        <source>Altitude</source>
        <translation>海拔</translation>
    </message>
    <message>
        <source>HorizonSigma</source>
        <translation>水平精度</translation>
    </message>
    <message>
        <source>VerticalSigma</source>
        <translation>垂直精度</translation>
    </message>
    <message>
        <source>RelativeHeight</source>
        <translation>相对高度</translation>
    </message>
    <message>
        <source>RelativeHeightSigma</source>
        <translation>相对高度精度</translation>
    </message>
    <message>
        <source>Pitch</source>
        <translation>俯仰</translation>
    </message>
    <message>
        <source>Yaw</source>
        <translation>偏航</translation>
    </message>
    <message>
        <source>Roll</source>
        <translation>横滚</translation>
    </message>
    <message>
        <source>PitchSigma</source>
        <translation>俯仰精度</translation>
    </message>
    <message>
        <source>YawSigma</source>
        <translation>偏航精度</translation>
    </message>
    <message>
        <source>RollSigma</source>
        <translation>横滚精度</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>相机</translation>
    </message>
    <message>
        <source>The pictures of %1 can not be decoded; the picture size is taken from %2.</source>
        <translation>无法解码 %1 的图像；图像尺寸取自 %2。</translation>
    </message>
    <message>
        <source>None of the photos can be decoded, so their picture size and camera are unknown. Please go back and choose other photos.</source>
        <translation>没有一张照片能够解码，因此其图像尺寸和相机未知。请返回并选择其他照片。</translation>
    </message>
    <message>
        <source>The calibration of camera %1 is for pictures of %2 x %3 pixels, but the photos have %4 x %5. Please check the camera parameters, or calibrate the camera for these photos.</source>
        <translation>相机 %1 的标定适用于 %2 x %3 像素的图像，但这些照片为 %4 x %5。请检查相机参数，或为这些照片重新标定相机。</translation>
    </message>
    <message>
        <source>These camera parameters make no camera: width and height must be above 0, and fx and fy must not be 0.</source>
        <translation>这些相机参数无法构成相机：宽度和高度必须大于 0，fx 和 fy 不能为 0。</translation>
    </message>
    <message>
        <source>The calibration program wrote no calibration of camera %1 (no valid file %2 in %3). The camera parameters are still a guess from the picture size: type the camera&apos;s own values into the fields, or calibrate it and make the project again.</source>
        <translation>标定程序没有写出相机 %1 的标定（%3 中没有有效的文件 %2）。相机参数仍是根据图片尺寸估计的：请在输入框中填入相机自己的参数，或者先标定相机，再重新创建项目。</translation>
    </message>
    <message>
        <source>Camera number are not one!
</source>
        <translation>这些照片来自多台相机！</translation>
    </message>
    <message>
        <source>No calibration data for camera %1. Would you like to calibrate it now?</source>
        <translation>相机 %1 没有标定数据。现在标定吗？</translation>
    </message>
    <message>
        <source>Calibration needed.</source>
        <translation>需要标定。</translation>
    </message>
    <message>
        <source>no GPS</source>
        <translation>无 GPS</translation>
    </message>
    <message>
        <source>width</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>height</source>
        <translation>高度</translation>
    </message>
</context>
<context>
    <name>HelpPage</name>
    <message>
        <source>Orvane Help</source>
        <translation>Orvane 帮助</translation>
    </message>
    <message>
        <source>No web browser could be opened, so the help page is shown here. Its file: %1</source>
        <translation>无法打开网页浏览器，所以在这里显示帮助页面。它的文件：%1</translation>
    </message>
</context>
<context>
    <name>ImageBrowsePage</name>
    <message>
        <source>2. Add some images.</source>
        <translation>2. 添加图像。</translation>
    </message>
    <message>
        <source>Add Image</source>
        <translation>添加图像</translation>
    </message>
    <message>
        <source>Delete Image</source>
        <translation>删除图像</translation>
    </message>
    <message>
        <source>Selecting images.
</source>
        <translation>选择图像。
</translation>
    </message>
    <message>
        <source>Loading images ...</source>
        <translation>正在加载图像……</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>At least add 3 images.</source>
        <translation>请至少添加 3 张图像。</translation>
    </message>
    <message>
        <source>New Project Help</source>
        <translation>新建项目帮助</translation>
    </message>
    <message>
        <source>At least add 3 images!</source>
        <translation>请至少添加 3 张图像！</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>以及其他 %1 个</translation>
    </message>
    <message>
        <source>Add Images</source>
        <translation>添加图像</translation>
    </message>
    <message>
        <source>The list of images could not be written to the temporary folder %1: %2</source>
        <translation>无法将图像列表写入临时文件夹 %1：%2</translation>
    </message>
    <message>
        <source>None of the chosen files is a photo that can be read: %1</source>
        <translation>所选文件中没有可读取的照片：%1</translation>
    </message>
    <message>
        <source>These files are not photos that can be read and are left out: %1</source>
        <translation>以下文件不是可读取的照片，已被略去：%1</translation>
    </message>
    <message>
        <source>Photos without a GPS position, which the map can not place (%1 of %2): %3</source>
        <translation>没有 GPS 位置、地图无法放置的照片（%2 张中的 %1 张）：%3</translation>
    </message>
    <message>
        <source>A project needs at least 3 photos, and %1 were chosen. Please choose all the photos of the project together (Ctrl+A in the dialog chooses every file of a folder).</source>
        <translation>一个项目至少需要 3 张照片，而只选择了 %1 张。请一次选择项目的全部照片（在对话框中按 Ctrl+A 可选中文件夹中的所有文件）。</translation>
    </message>
    <message>
        <source>Images *.png *.bmp *.jpg *.jpeg *.tif(*.png *.bmp *.jpg *.jpeg *.tif);</source>
        <translation>图像 (*.png *.bmp *.jpg *.jpeg *.tif)</translation>
    </message>
    <message>
        <source>%1 images added.</source>
        <translation>已添加 %1 张图像。</translation>
    </message>
</context>
<context>
    <name>InternetPage</name>
    <message>
        <source>IP Address:</source>
        <translation>IP 地址：</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>Enter the host name or IP address of the stream&apos;s sender.</source>
        <translation>请输入视频流发送端的主机名或 IP 地址。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a host name or an IP address.</source>
        <translation>“%1”不是主机名或 IP 地址。</translation>
    </message>
    <message>
        <source>The port must be a number from 1 to 65535.</source>
        <translation>端口必须是 1 到 65535 之间的数字。</translation>
    </message>
</context>
<context>
    <name>JpegPicture</name>
    <message>
        <source>has more than %1 scans, more than any camera writes</source>
        <translation>含有超过 %1 个扫描，多于任何相机所写</translation>
    </message>
    <message>
        <source>holds no picture data for the %1 x %2 pixels it states</source>
        <translation>没有其声明的 %1 x %2 像素的图像数据</translation>
    </message>
    <message>
        <source>Picture not decoded: %1 %2</source>
        <translation>图像未解码：%1 %2</translation>
    </message>
</context>
<context>
    <name>LinkReport</name>
    <message>
        <source>Waiting for the stream at %1.</source>
        <translation>正在等待 %1 的视频流。</translation>
    </message>
    <message>
        <source>Connected to the stream at %1.</source>
        <translation>已连接到 %1 的视频流。</translation>
    </message>
    <message>
        <source>The peer at %1 does not send a frame stream.</source>
        <translation>%1 处的对端未发送帧流。</translation>
    </message>
    <message>
        <source>The peer at %1 does not send a frame stream (%2 connections in a row).</source>
        <translation>%1 处的对端未发送帧流（已连续连接 %2 次）。</translation>
    </message>
    <message>
        <source>The stream at %1 dropped; waiting for it again.</source>
        <translation>%1 的视频流已断开，正在等待重新连接。</translation>
    </message>
    <message>
        <source>The stream at %1 dropped %2 times in a row; waiting for it again.</source>
        <translation>%1 的视频流已连续断开 %2 次，正在等待重新连接。</translation>
    </message>
</context>
<context>
    <name>LiveRunLog</name>
    <message>
        <source>%1 live frames skipped: newer frames arrived before the engine could take them (%2 of %3 received in this run).</source>
        <translation>已跳过 %1 个实时帧：引擎来不及处理时已有更新的帧到达（本次运行共接收 %3 帧，跳过 %2 帧）。</translation>
    </message>
    <message>
        <source>Live run: %1 frames received, %2 mapped, %3 skipped.</source>
        <translation>实时运行：已接收 %1 帧，已建图 %2 帧，已跳过 %3 帧。</translation>
    </message>
    <message>
        <source>Live run: %1 frames received, %2 mapped, %3 skipped, %4 not placed by the engine, %5 let go by the engine, %6 still queued at Stop.</source>
        <translation>实时运行：已接收 %1 帧，已建图 %2 帧，已跳过 %3 帧，引擎未能放置 %4 帧，引擎放弃 %5 帧，停止时仍在排队 %6 帧。</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Layers</source>
        <translation>图层</translation>
    </message>
    <message>
        <source>FrameVisualizer</source>
        <translation>帧信息</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>图像</translation>
    </message>
    <message>
        <source>MatViewer</source>
        <translation>图像查看器</translation>
    </message>
    <message>
        <source>Window showed.</source>
        <translation>窗口已显示。</translation>
    </message>
    <message>
        <source>Failed to create OrvaneSystem.</source>
        <translation>无法创建 OrvaneSystem（建图引擎）。</translation>
    </message>
    <message>
        <source>&amp;ToolBar</source>
        <translation>工具栏(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>新建(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>导出(&amp;E)</translation>
    </message>
    <message>
        <source>Sparse PointCloud (*.ply)</source>
        <translation>稀疏点云 (*.ply)</translation>
    </message>
    <message>
        <source>OrthoImage Export (*.png)</source>
        <translation>正射影像 (*.png)</translation>
    </message>
    <message>
        <source>OrthoImage Export (*.tif)</source>
        <translation>正射影像 (*.tif)</translation>
    </message>
    <message>
        <source>Export Other Data</source>
        <translation>导出其他数据</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>历史(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Global Option</source>
        <translation>全局选项(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Project</source>
        <translation>项目(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>开始(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>暂停(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>停止(&amp;S)</translation>
    </message>
    <message>
        <source>Project &amp;Options</source>
        <translation>项目选项(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation>回到起点(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Calibrator</source>
        <translation>标定(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation>窗口(&amp;W)</translation>
    </message>
    <message>
        <source>Tool&amp;Bar</source>
        <translation>工具栏(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;SideBar</source>
        <translation>侧边栏(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Terminal</source>
        <translation>终端(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>关于(&amp;A)</translation>
    </message>
    <message>
        <source>Hel&amp;p</source>
        <translation>帮助(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Global Options</source>
        <translation>全局选项(&amp;G)</translation>
    </message>
    <message>
        <source>&amp;Project Options</source>
        <translation>项目选项(&amp;P)</translation>
    </message>
    <message>
        <source>Create a new project.</source>
        <translation>创建一个新项目。</translation>
    </message>
    <message>
        <source>Open a file.</source>
        <translation>打开一个文件。</translation>
    </message>
    <message>
        <source>Save the project to disk.</source>
        <translation>把项目保存到磁盘。</translation>
    </message>
    <message>
        <source>Export pointcloud and ortho-image.</source>
        <translation>导出点云和正射影像。</translation>
    </message>
    <message>
        <source>Choose a file.
</source>
        <translation>选择一个文件。
</translation>
    </message>
    <message>
        <source>Can not open file </source>
        <translation>无法打开文件 </translation>
    </message>
    <message>
        <source>Failed to open project </source>
        <translation>无法打开项目 </translation>
    </message>
    <message>
        <source>Filed to open file </source>
        <translation>无法打开文件 </translation>
    </message>
    <message>
        <source>Loading project data for visualizer ...</source>
        <translation>正在为可视化加载项目数据……</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Please on a project first!
</source>
        <translation>请先打开一个项目！</translation>
    </message>
    <message>
        <source>Unable to handle GObject type:</source>
        <translation>无法处理的 GObject 类型：</translation>
    </message>
    <message>
        <source>Failed to start!</source>
        <translation>启动失败！</translation>
    </message>
    <message>
        <source>No opened project to save!</source>
        <translation>没有可保存的已打开项目！</translation>
    </message>
    <message>
        <source>Failed to save project to </source>
        <translation>无法把项目保存到 </translation>
    </message>
    <message>
        <source>Save point cloud to a file.
</source>
        <translation>把点云保存到文件。
</translation>
    </message>
    <message>
        <source>Save ortho image to a png file.
</source>
        <translation>把正射影像保存为 PNG 文件。
</translation>
    </message>
    <message>
        <source>Save ortho image to a tif file.
</source>
        <translation>把正射影像保存为 TIF 文件。
</translation>
    </message>
    <message>
        <source>Save orvane results to file.
</source>
        <translation>把 Orvane 结果保存到文件。
</translation>
    </message>
    <message>
        <source>File exported to </source>
        <translation>文件已导出到 </translation>
    </message>
    <message>
        <source>No data folder with Orvane.cfg was found beside the program: the camera calibrations and the calibration program are not set up.</source>
        <translation>程序旁没有找到含 Orvane.cfg 的数据文件夹：相机标定文件和标定程序都没有设置。</translation>
    </message>
    <message>
        <source>Data folder: </source>
        <translation>数据文件夹：</translation>
    </message>
    <message>
        <source>The help pages are not installed: %1 is missing.</source>
        <translation>帮助页面没有安装：找不到 %1。</translation>
    </message>
    <message>
        <source>%1 received, %2 mapped, %3 skipped</source>
        <translation>已接收 %1，已建图 %2，已跳过 %3</translation>
    </message>
    <message>
        <source>Photos of project %3 are missing: %1 of %2. The first was expected at %4.
Put the photos back, or the project beside them, and open it again: the missing photos can not be mapped.</source>
        <translation>项目 %3 的照片缺失：%2 张中的 %1 张。第一张应位于 %4。
请将照片放回原处，或将项目放到照片旁边，然后重新打开：缺失的照片无法建图。</translation>
    </message>
    <message>
        <source>Photos left out of the run because their picture could not be read: %1 (the first: %2).</source>
        <translation>因无法读取图像而未参与处理的照片：%1 张（第一张：%2）。</translation>
    </message>
    <message>
        <source>Failed to start: none of the %1 photos of the project can be read (the first: %2).</source>
        <translation>启动失败：项目的 %1 张照片都无法读取（第一张：%2）。</translation>
    </message>
    <message>
        <source>Nothing to export yet: start the project, and export once it has mapped some photos.</source>
        <translation>尚无可导出的内容：请先启动项目，待其处理了一些照片后再导出。</translation>
    </message>
    <message>
        <source>Exporting %1 ...</source>
        <translation>正在导出 %1 ...</translation>
    </message>
    <message>
        <source>Can not export to %1: the name must end in .ply, .png, .tif or .tiff.</source>
        <translation>无法导出到 %1：文件名必须以 .ply、.png、.tif 或 .tiff 结尾。</translation>
    </message>
    <message>
        <source>Failed to export %1: it could not be written. Is the disk full, or the folder not writable? An earlier file of that name is kept.</source>
        <translation>导出 %1 失败：无法写入。磁盘是否已满，或文件夹不可写？同名的原有文件已保留。</translation>
    </message>
    <message>
        <source>The file %1 exists already. Replace it?</source>
        <translation>文件 %1 已存在。是否替换？</translation>
    </message>
    <message>
        <source>The ortho image&apos;s world file %1 exists already. Replace it?</source>
        <translation>正射影像的坐标文件 %1 已存在。是否替换？</translation>
    </message>
    <message>
        <source>Map offline: showing cached tiles only.</source>
        <translation>地图离线：仅显示已缓存的瓦片。</translation>
    </message>
    <message>
        <source>The calibration program ended and wrote no calibration into the calibration folder %1.
It calibrates the camera of a new project&apos;s photos: choose File &gt; New and add the photos; when their camera has no calibration, the camera page offers to calibrate it and uses the calibration at once.</source>
        <translation>标定程序已结束，没有向标定文件夹 %1 写入任何标定。
它用来标定新项目照片所用的相机：请选择 文件 &gt; 新建 并添加照片；照片的相机没有标定时，相机页会提出为它标定，并立即使用得到的标定。</translation>
    </message>
    <message>
        <source>The calibration program wrote %1 into the calibration folder %2. New projects of that camera take it.</source>
        <translation>标定程序已把 %1 写入标定文件夹 %2。用该相机拍摄的新项目会使用它。</translation>
    </message>
    <message>
        <source>Project saved to %1</source>
        <translation>项目已保存到 %1</translation>
    </message>
    <message>
        <source>No opened project to export!</source>
        <translation>没有可导出的已打开项目！</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>已保存 %1</translation>
    </message>
    <message>
        <source>SideBar</source>
        <translation>侧边栏</translation>
    </message>
    <message>
        <source>SDK %1 loaded.</source>
        <translation>SDK %1 已加载。</translation>
    </message>
    <message>
        <source>Execute:Ombrel %1 failed.
</source>
        <translation>标定程序运行失败（Ombrel %1）。</translation>
    </message>
    <message>
        <source>No Commands &quot;%1&quot; implemented (para:%2).</source>
        <translation>未实现命令“%1”（参数：%2）。</translation>
    </message>
    <message>
        <source>Config Warning</source>
        <translation>配置警告</translation>
    </message>
    <message>
        <source>Orvane Project (*.orv);;TIFF Image (*.tif *.tiff);;Allfile (*.*)</source>
        <translation>Orvane 项目 (*.orv);;TIFF 图像 (*.tif *.tiff);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Project %1 opened.</source>
        <translation>项目 %1 已打开。</translation>
    </message>
    <message>
        <source>Orvane Project: %1</source>
        <translation>Orvane 项目：%1</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>PointClould (*.ply)</source>
        <translation>点云 (*.ply)</translation>
    </message>
    <message>
        <source>PNG (*.png)</source>
        <translation>PNG 图像 (*.png)</translation>
    </message>
    <message>
        <source>tif (*.tif *.tiff)</source>
        <translation>TIFF 图像 (*.tif *.tiff)</translation>
    </message>
    <message>
        <source>Images (*.png *.tif *.tiff);;PointClould (*.ply)</source>
        <translation>图像 (*.png *.tif *.tiff);;点云 (*.ply)</translation>
    </message>
    <message>
        <source>The map tile cache %1 could not be read: it was moved to %2 and a new one made.</source>
        <translation>无法读取地图瓦片缓存 %1：已将其移至 %2，并新建了一个缓存。</translation>
    </message>
    <message>
        <source>The map tile cache %1 cannot be read or moved aside: map tiles are not kept.</source>
        <translation>无法读取地图瓦片缓存 %1，也无法将其移开：地图瓦片将不会被保存。</translation>
    </message>
    <message>
        <source>Language switched. Texts shown before the switch, such as these log lines and windows open now, change at the next start.</source>
        <translation>语言已切换。切换前显示的文字（例如这些日志行和当前打开的窗口）将在下次启动时更改。</translation>
    </message>
    <message>
        <source>A restart completes the switch.</source>
        <translation>重新启动后完成语言切换。</translation>
    </message>
    <message>
        <source>%1 is a link to %2. The export writes the files beside the image only into real files, never through a link, so nothing was exported. Remove the link and export again.</source>
        <translation>%1 是指向 %2 的链接。导出只把图像旁的文件写入真实文件，从不经由链接写入，因此没有导出任何内容。请删除该链接后再次导出。</translation>
    </message>
    <message>
        <source>%1 is no regular file (a folder, a pipe or a device), so nothing was exported. Move it away and export again.</source>
        <translation>%1 不是普通文件（而是文件夹、管道或设备），因此没有导出任何内容。请将其移走后再次导出。</translation>
    </message>
    <message>
        <source>%1 holds %2 bytes, too many for a world file: it is some other file, which the export leaves as it is, so nothing was exported. Move it away and export again.</source>
        <translation>%1 有 %2 字节，作为坐标文件过大：它是别的文件，导出不会改动它，因此没有导出任何内容。请将其移走后再次导出。</translation>
    </message>
    <message>
        <source>The ortho image&apos;s world file %1 and coordinate system file %2 exist already. Replace them?</source>
        <translation>正射影像的坐标文件 %1 和坐标系文件 %2 已存在。要替换它们吗？</translation>
    </message>
    <message>
        <source>The ortho image&apos;s coordinate system file %1 exists already. Replace it?</source>
        <translation>正射影像的坐标系文件 %1 已存在。要替换它吗？</translation>
    </message>
    <message>
        <source>%1 is a link to %2. Exporting to it replaces %2, not the link. Replace it?</source>
        <translation>%1 是指向 %2 的链接。导出到它将替换 %2，而不是链接本身。要替换吗？</translation>
    </message>
    <message>
        <source>%1 lies behind the link %2, which points to %3. Exporting to it replaces the file there. Replace it?</source>
        <translation>%1 位于链接 %2 之后，该链接指向 %3。导出到它将替换那里的文件。要替换吗？</translation>
    </message>
    <message>
        <source>%1 can not be placed on the map: there is no world file %2 beside it, which says where the image lies.</source>
        <translation>%1 无法放到地图上：它旁边没有说明图像位置的坐标文件 %2。</translation>
    </message>
    <message>
        <source>The map tile server %1 refuses tiles (HTTP status %2): the map shows cached tiles.</source>
        <translation>地图瓦片服务器 %1 拒绝提供瓦片（HTTP 状态 %2）：地图显示已缓存的瓦片。</translation>
    </message>
    <message>
        <source>, %1 not placed, %2 let go, %3 queued</source>
        <translation>，未放置 %1，已放弃 %2，排队中 %3</translation>
    </message>
</context>
<context>
    <name>MapPointWidget</name>
    <message>
        <source>Picture no longer kept</source>
        <translation>画面已不再保留</translation>
    </message>
    <message>
        <source>Photo not readable</source>
        <translation>照片无法读取</translation>
    </message>
</context>
<context>
    <name>MapRipForm</name>
    <message>
        <source>MapRipper</source>
        <translation>地图下载器</translation>
    </message>
    <message>
        <source>Currently ripping from:</source>
        <translation>正在下载：</translation>
    </message>
    <message>
        <source>Downloading tile</source>
        <translation>正在下载瓦片</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Currently ripping from: %1 at Zoom level %2</source>
        <translation>正在下载：%1，缩放级别 %2</translation>
    </message>
    <message>
        <source>Downloading tile %1 of %2</source>
        <translation>正在下载第 %1 个瓦片，共 %2 个</translation>
    </message>
</context>
<context>
    <name>MapType</name>
    <message>
        <source>GoogleHybridChina</source>
        <translation>谷歌混合地图（中国）</translation>
    </message>
    <message>
        <source>GoogleMap</source>
        <translation>谷歌地图</translation>
    </message>
    <message>
        <source>GoogleSatellite</source>
        <translation>谷歌卫星图</translation>
    </message>
    <message>
        <source>GoogleHybrid</source>
        <translation>谷歌混合地图</translation>
    </message>
    <message>
        <source>GaoDeMap</source>
        <translation>高德地图</translation>
    </message>
    <message>
        <source>GaoDeSatellite</source>
        <translation>高德卫星图</translation>
    </message>
    <message>
        <source>GoogleMapChina</source>
        <translation>谷歌地图（中国）</translation>
    </message>
    <message>
        <source>GoogleSatelliteChina</source>
        <translation>谷歌卫星图（中国）</translation>
    </message>
    <message>
        <source>BingSatellite</source>
        <translation>必应卫星图</translation>
    </message>
</context>
<context>
    <name>NetworkCameras</name>
    <message>
        <source>no calibration folder is set (MainWindow.CalibFolder, or the data folder&apos;s calib)</source>
        <translation>未设置标定文件夹（MainWindow.CalibFolder，或数据文件夹下的 calib）</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 不存在</translation>
    </message>
    <message>
        <source>No calibration for the live camera %1: %2. Its frames carry no camera model.</source>
        <translation>实时相机 %1 没有标定：%2。其帧不带相机模型。</translation>
    </message>
</context>
<context>
    <name>NewWidzard</name>
    <message>
        <source>Create a new project.</source>
        <translation>新建项目。</translation>
    </message>
    <message>
        <source>Create Project Warning</source>
        <translation>新建项目警告</translation>
    </message>
    <message>
        <source>A project file &quot;%1&quot; exists already. Replace it? Its frames, camera and options are lost.</source>
        <translation>项目文件“%1”已存在。是否替换？其帧、相机和选项将会丢失。</translation>
    </message>
</context>
<context>
    <name>OptionPage</name>
    <message>
        <source>You are creating project &quot;%1&quot; at %2.</source>
        <translation>正在创建项目“%1”，位置：%2。</translation>
    </message>
</context>
<context>
    <name>OptionWidget</name>
    <message>
        <source>Project Options</source>
        <translation>项目选项</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>重置(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>取消(&amp;C)</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>应用(&amp;A)</translation>
    </message>
    <message>
        <source>SLAM</source>
        <translation>SLAM</translation>
    </message>
    <message>
        <source>Tessara</source>
        <translation>影像融合</translation>
    </message>
</context>
<context>
    <name>OrthoReader</name>
    <message>
        <source>Can not read %1: it is no TIFF image.</source>
        <translation>无法读取 %1：它不是 TIFF 图像。</translation>
    </message>
    <message>
        <source>Reading %1 was ended: the engine is stopping.</source>
        <translation>%1 的读取已中止：引擎正在停止。</translation>
    </message>
    <message>
        <source>Can not read %1: it is missing or no regular file.</source>
        <translation>无法读取 %1：文件不存在或不是普通文件。</translation>
    </message>
    <message>
        <source>Reading %1: %2 x %3 pixels, shown at full resolution.</source>
        <translation>正在读取 %1：%2 x %3 像素，以全分辨率显示。</translation>
    </message>
    <message>
        <source>Reading %1: %2 x %3 pixels, shown at %4 x %5 pixels, 1/%6 of their resolution.</source>
        <translation>正在读取 %1：%2 x %3 像素，以 %4 x %5 像素显示，即原分辨率的 1/%6。</translation>
    </message>
    <message>
        <source>Reading %1: %2 x %3 pixels, shown at %4 x %5 pixels, 1/%6 of their resolution, from the file&apos;s own copy of %7 x %8 pixels.</source>
        <translation>正在读取 %1：%2 x %3 像素，以 %4 x %5 像素显示，即原分辨率的 1/%6，取自文件自带的 %7 x %8 像素的缩小副本。</translation>
    </message>
    <message>
        <source>Can not read %1: its tiles of %2 x %3 pixels are too large to be read a piece at a time.</source>
        <translation>无法读取 %1：其 %2 x %3 像素的图块太大，无法逐块读取。</translation>
    </message>
    <message>
        <source>Can not read %1: its strips of %2 x %3 pixels are too large to be read a piece at a time.</source>
        <translation>无法读取 %1：其 %2 x %3 像素的条带太大，无法逐块读取。</translation>
    </message>
    <message>
        <source>Can not read %1: there is no memory for its pixels.</source>
        <translation>无法读取 %1：没有足够的内存存放其像素。</translation>
    </message>
    <message>
        <source>Can not read %1: it states no size.</source>
        <translation>无法读取 %1：文件未给出图像尺寸。</translation>
    </message>
    <message>
        <source>No usable world file %1; %2 can not be placed on the map.</source>
        <translation>没有可用的坐标文件 %1；无法将 %2 放到地图上。</translation>
    </message>
    <message>
        <source>Can not read %1: it states %2 x %3 pixels, more than an ortho image may have (%4), and holds no reduced-resolution copy that may be read in their place.</source>
        <translation>无法读取 %1：它声明有 %2 x %3 像素，超过正射影像所允许的像素数（%4），且文件中没有可代替读取的缩小副本。</translation>
    </message>
    <message>
        <source>%1 (libtiff: %2)</source>
        <translation>%1（libtiff 原文：%2）</translation>
    </message>
    <message>
        <source>Can not read %1: the file ends inside its tile %2.</source>
        <translation>无法读取 %1：文件在其第 %2 块瓦片中途结束。</translation>
    </message>
    <message>
        <source>Can not read %1: the file ends inside its strip %2.</source>
        <translation>无法读取 %1：文件在其第 %2 条带中途结束。</translation>
    </message>
    <message>
        <source>Can not read %1: its pieces came out of order at piece %2.</source>
        <translation>无法读取 %1：其第 %2 块的顺序错乱。</translation>
    </message>
    <message>
        <source>Can not read %1: its tile %2 is damaged.</source>
        <translation>无法读取 %1：其第 %2 块瓦片已损坏。</translation>
    </message>
    <message>
        <source>Can not read %1: its strip %2 is damaged.</source>
        <translation>无法读取 %1：其第 %2 条带已损坏。</translation>
    </message>
    <message>
        <source>Can not read %1: some of its rows were never read.</source>
        <translation>无法读取 %1：其中有些行未被读到。</translation>
    </message>
    <message>
        <source>Reading %1: %2 x %3 pixels of %4 x %5 m, resampled onto zoom level %6 at %7 x %8 pixels.</source>
        <translation>正在读取 %1：%2 x %3 像素，每像素 %4 x %5 米，重采样到缩放级别 %6，共 %7 x %8 像素。</translation>
    </message>
    <message>
        <source>%1 can not be placed on the map: %2 names a projection other than the map&apos;s (Web Mercator).</source>
        <translation>%1 无法放到地图上：%2 所写的投影不是地图的投影（Web 墨卡托）。</translation>
    </message>
    <message>
        <source>%1 can not be placed on the map: its world file %2 turns or mirrors it, and the map shows images north up.</source>
        <translation>%1 无法放到地图上：其坐标文件 %2 使图像旋转或翻转，而地图只显示正北朝上的图像。</translation>
    </message>
    <message>
        <source>%1 can not be placed on the map: its world file %2 puts it beyond the map&apos;s edge.</source>
        <translation>%1 无法放到地图上：其坐标文件 %2 把它放在地图边界之外。</translation>
    </message>
</context>
<context>
    <name>OrvaneFrame</name>
    <message>
        <source>Failed to load image: %1</source>
        <translation>无法加载图像：%1</translation>
    </message>
</context>
<context>
    <name>OrvaneFrameListWidget</name>
    <message>
        <source>Reading EXIF ...</source>
        <translation>正在读取 EXIF ……</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>OrvaneProject</name>
    <message>
        <source>Images</source>
        <translation>图像</translation>
    </message>
    <message>
        <source>Internet</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>load project: </source>
        <translation>加载项目：</translation>
    </message>
    <message>
        <source>Opening of %1 cancelled</source>
        <translation>已取消打开 %1</translation>
    </message>
    <message>
        <source>Can not parse input project file</source>
        <translation>无法解析输入的项目文件</translation>
    </message>
    <message>
        <source>Not a project file: </source>
        <translation>不是项目文件：</translation>
    </message>
    <message>
        <source>   projectName:   </source>
        <translation>   项目名称：  </translation>
    </message>
    <message>
        <source>   projectFolder: </source>
        <translation>   项目文件夹：</translation>
    </message>
    <message>
        <source>   projectType:   </source>
        <translation>   项目类型：  </translation>
    </message>
    <message>
        <source>A new map begins with the stream&apos;s newest frames; the map of the earlier run is not kept.</source>
        <translation>新地图从视频流的最新帧开始；上一次运行的地图不再保留。</translation>
    </message>
    <message>
        <source>A new map begins from the first photo; the map of the earlier run is not kept.</source>
        <translation>新地图从第一张照片开始；上一次运行的地图不再保留。</translation>
    </message>
    <message>
        <source>Project processed in </source>
        <translation>项目处理用时 </translation>
    </message>
    <message>
        <source> seconds.</source>
        <translation> 秒。</translation>
    </message>
    <message>
        <source>Process aborded since no SDK or Dataset loaded.</source>
        <translation>处理已中止：未加载引擎或数据集。</translation>
    </message>
    <message>
        <source>Left out %1 photos whose picture could not be read; the first: %2</source>
        <translation>已略过 %1 张无法读取图像的照片；第一张：%2</translation>
    </message>
    <message>
        <source>%1 of %2 live frames have no GPS position; they are not on the map.</source>
        <translation>%2 个实时帧中有 %1 个没有 GPS 位置；它们不在地图上。</translation>
    </message>
    <message>
        <source>%1 of %2 photos have no GPS position; they are not on the map.</source>
        <translation>%2 张照片中有 %1 张没有 GPS 位置；它们不在地图上。</translation>
    </message>
    <message>
        <source>%1 of %2 photos mapped.</source>
        <translation>%2 张照片中有 %1 张已在地图上。</translation>
    </message>
    <message>
        <source>No dataset exist</source>
        <translation>项目没有数据集</translation>
    </message>
    <message>
        <source>The project has no photos.</source>
        <translation>项目中没有照片。</translation>
    </message>
    <message>
        <source>Can not obtain frames</source>
        <translation>无法获取项目的帧</translation>
    </message>
    <message>
        <source>The project&apos;s photos could not be listed.</source>
        <translation>无法列出项目的照片。</translation>
    </message>
    <message>
        <source>Can not save a project whose camera %1 has no calibration</source>
        <translation>无法保存项目：其相机 %1 没有标定</translation>
    </message>
    <message>
        <source>The camera &quot;%1&quot; of the photos has no calibration, without which the project could not be opened again. Give the camera its parameters on the camera page of the new-project wizard.</source>
        <translation>照片的相机“%1”没有标定，没有标定的项目将无法再次打开。请在新建项目向导的相机页面为该相机填写参数。</translation>
    </message>
    <message>
        <source>Can not write the thumbnail of %1</source>
        <translation>无法写入 %1 的缩略图</translation>
    </message>
</context>
<context>
    <name>OrvaneVisualizer</name>
    <message>
        <source>Can not load visualize plugin %1</source>
        <translation>无法加载可视化插件 %1</translation>
    </message>
</context>
<context>
    <name>PanelPictures</name>
    <message>
        <source>Failed to load image: %1</source>
        <translation>无法加载图像：%1</translation>
    </message>
</context>
<context>
    <name>PictureFile</name>
    <message>
        <source>states %1 x %2 pixels, more than %3 (%4)</source>
        <translation>声明的尺寸为 %1 x %2 像素，超过了 %3（%4）</translation>
    </message>
    <message>
        <source>Picture not decoded: %1 %2</source>
        <translation>图像未解码：%1 %2</translation>
    </message>
</context>
<context>
    <name>ProjectDocument</name>
    <message>
        <source>Not read: project file %1 holds more than %2 elements, attributes and texts.</source>
        <translation>未读取：项目文件 %1 含有超过 %2 个元素、属性和文本。</translation>
    </message>
    <message>
        <source>Not read: project file %1 has a tag with more than %2 attributes.</source>
        <translation>未读取：项目文件 %1 中有一个标签带有超过 %2 个属性。</translation>
    </message>
    <message>
        <source>Not read: project file %1 nests elements more than %2 deep.</source>
        <translation>未读取：项目文件 %1 的元素嵌套超过 %2 层。</translation>
    </message>
    <message>
        <source>Not read: project file %1 holds more than %2 variables.</source>
        <translation>未读取：项目文件 %1 含有超过 %2 个变量。</translation>
    </message>
    <message>
        <source>Not read: project file %1 holds variables of more than %2 bytes.</source>
        <translation>未读取：项目文件 %1 的变量超过 %2 字节。</translation>
    </message>
    <message>
        <source>Not read: project file %1 is a script of more than %2 bytes.</source>
        <translation>未读取：项目文件 %1 是超过 %2 字节的脚本。</translation>
    </message>
</context>
<context>
    <name>ProjectNamePage</name>
    <message>
        <source>1. Choose the project type and location.</source>
        <translation>1. 选择项目类型和位置。</translation>
    </message>
    <message>
        <source>Project name:</source>
        <translation>项目名称：</translation>
    </message>
    <message>
        <source>Create in Folder:</source>
        <translation>创建于文件夹：</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Ortho</source>
        <translation>正射</translation>
    </message>
    <message>
        <source>Oblique</source>
        <translation>倾斜</translation>
    </message>
    <message>
        <source>Would you like to create a ortho or oblique project?</source>
        <translation>要创建正射项目还是倾斜项目？</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>图像</translation>
    </message>
    <message>
        <source>IP TCP/UDP</source>
        <translation>IP TCP/UDP</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>视频</translation>
    </message>
    <message>
        <source>Please choose the data source:</source>
        <translation>请选择数据源：</translation>
    </message>
    <message>
        <source>Choose a directory.
</source>
        <translation>选择文件夹。
</translation>
    </message>
    <message>
        <source>Please enter the project name and location.</source>
        <translation>请输入项目名称和位置。</translation>
    </message>
    <message>
        <source>Create Project Help</source>
        <translation>新建项目帮助</translation>
    </message>
    <message>
        <source>Please set the project name and location!</source>
        <translation>请设置项目名称和位置！</translation>
    </message>
    <message>
        <source>Create Project Warning</source>
        <translation>新建项目警告</translation>
    </message>
    <message>
        <source>Optimization for oblique sequences is not ready, reset to ortho.</source>
        <translation>倾斜序列的优化尚未完成，已改回正射。</translation>
    </message>
    <message>
        <source>Failed to create folder. Please make sure the project folder and projectname are valid.</source>
        <translation>无法创建文件夹。请确认项目文件夹和项目名称有效。</translation>
    </message>
</context>
<context>
    <name>ProjectOpening</name>
    <message>
        <source>Opening the project %1 ...</source>
        <translation>正在打开项目 %1 ...</translation>
    </message>
</context>
<context>
    <name>ProjectSaving</name>
    <message>
        <source>Saving the project ...</source>
        <translation>正在保存项目 ...</translation>
    </message>
    <message>
        <source>Failed to save the project file &quot;%1&quot;.</source>
        <translation>无法保存项目文件“%1”。</translation>
    </message>
</context>
<context>
    <name>SaveFile</name>
    <message>
        <source>%1 is a link inside the project folder. The program writes its own files there only into real folders and files, so nothing was written through the link. Remove it, or put a real folder or file in its place, and save again.</source>
        <translation>%1 是项目文件夹中的链接。程序只把自己的文件写入真实的文件夹和文件，因此没有经由该链接写入任何内容。请删除它，或换成真实的文件夹或文件，然后再次保存。</translation>
    </message>
    <message>
        <source>%1 is no regular file (a folder, a pipe or a device), so it was not replaced.</source>
        <translation>%1 不是普通文件（而是文件夹、管道或设备），因此未被替换。</translation>
    </message>
    <message>
        <source>The files could not be written: is the disk full, or the folder not writable?</source>
        <translation>无法写入文件：磁盘是否已满，或文件夹不可写？</translation>
    </message>
</context>
<context>
    <name>SettingPathWidget</name>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Choose a Text.
</source>
        <translation>选择文件夹。
</translation>
    </message>
</context>
<context>
    <name>ShowLayerWidget</name>
    <message>
        <source>Layers</source>
        <translation>图层</translation>
    </message>
    <message>
        <source>Root</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>SLAM</source>
        <translation>SLAM</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>帧</translation>
    </message>
    <message>
        <source>Trajectory</source>
        <translation>轨迹</translation>
    </message>
    <message>
        <source>PointCloud</source>
        <translation>点云</translation>
    </message>
    <message>
        <source>Connects</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation>GPS</translation>
    </message>
    <message>
        <source>CurrentFrame</source>
        <translation>当前帧</translation>
    </message>
    <message>
        <source>FrameStatus</source>
        <translation>帧状态</translation>
    </message>
    <message>
        <source>Terrain</source>
        <translation>地形</translation>
    </message>
</context>
<context>
    <name>SlamParasWidget</name>
    <message>
        <source>nFeature</source>
        <translation>特征点数</translation>
    </message>
    <message>
        <source>MaxOverlap</source>
        <translation>最大重叠度</translation>
    </message>
    <message>
        <source>LostRestart</source>
        <translation>跟丢重启</translation>
    </message>
    <message>
        <source>s</source>
        <translation>秒</translation>
    </message>
</context>
<context>
    <name>Tarnel::InfomationViewer</name>
    <message>
        <source>name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>value</source>
        <translation>值</translation>
    </message>
</context>
<context>
    <name>TessaraConfigWidget</name>
    <message>
        <source>Coordinate</source>
        <translation>坐标系</translation>
    </message>
    <message>
        <source>WarpMode</source>
        <translation>变换模式</translation>
    </message>
    <message>
        <source>Blender</source>
        <translation>融合方式</translation>
    </message>
    <message>
        <source>MaxZoom</source>
        <translation>最大缩放级别</translation>
    </message>
    <message>
        <source>CacheMB</source>
        <translation>缓存大小</translation>
    </message>
    <message>
        <source>FittingThreshold</source>
        <translation>平面拟合阈值</translation>
    </message>
    <message>
        <source>GCJ</source>
        <translation>GCJ-02（国测局坐标）</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation>WGS-84（GPS）</translation>
    </message>
    <message>
        <source>BAIDU</source>
        <translation>百度坐标（BD-09）</translation>
    </message>
    <message>
        <source>Multiband</source>
        <translation>多频段融合</translation>
    </message>
    <message>
        <source>Simple</source>
        <translation>简单融合</translation>
    </message>
    <message>
        <source>SeamMultiband</source>
        <translation>接缝多频段融合</translation>
    </message>
    <message>
        <source>m</source>
        <translation>米</translation>
    </message>
</context>
<context>
    <name>VideoBrowsePage</name>
    <message>
        <source>Add Video</source>
        <translation>添加视频</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Open Video</source>
        <translation>打开视频</translation>
    </message>
    <message>
        <source>Video File(*.mp4 *.avi *.mov *.AVI *.WMV *.rmvb *.mkv);;All File(*)</source>
        <translation>视频文件 (*.mp4 *.avi *.mov *.AVI *.WMV *.rmvb *.mkv);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>You didn&apos;t select any files.</source>
        <translation>您没有选择任何文件。</translation>
    </message>
    <message>
        <source>You selected </source>
        <translation>您选择了 </translation>
    </message>
</context>
<context>
    <name>Visualizer2D</name>
    <message>
        <source>MainWindow.MapType: no map type is called &quot;%1&quot;; showing %2</source>
        <translation>MainWindow.MapType：没有名为“%1”的地图类型；改为显示 %2</translation>
    </message>
</context>
<context>
    <name>VisualizerQGLMap</name>
    <message>
        <source>2D</source>
        <translation>二维</translation>
    </message>
    <message>
        <source>3D</source>
        <translation>三维</translation>
    </message>
    <message>
        <source>Visualizer SetMapType: no map type is called &quot;%1&quot;</source>
        <translation>Visualizer SetMapType：没有名为“%1”的地图类型</translation>
    </message>
    <message>
        <source>Setted MapType to %1</source>
        <translation>地图类型已设为 %1</translation>
    </message>
</context>
<context>
    <name>mapcontrol::TrailItem</name>
    <message>
        <source>Position:</source>
        <translation>位置：</translation>
    </message>
    <message>
        <source>Altitude:</source>
        <translation>高度：</translation>
    </message>
    <message>
        <source>Time:</source>
        <translation>时间：</translation>
    </message>
</context>
</TS>
