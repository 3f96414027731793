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
        <translation>导出正射影像 (*.png)</translation>
    </message>
    <message>
        <source>OrthoImage Export (*.tif)</source>
        <translation>导出正射影像 (*.tif)</translation>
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
        <translation>工程(&amp;P)</translation>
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
        <translation>工程选项(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation>主页(&amp;H)</translation>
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
        <translation>工程选项(&amp;P)</translation>
    </message>
    <message>
        <source>Create a new project.</source>
        <translation>创建一个新工程。</translation>
    </message>
    <message>
        <source>Open a file.</source>
        <translation>打开一个文件。</translation>
    </message>
    <message>
        <source>Save the project to disk.</source>
        <translation>把工程保存到磁盘。</translation>
    </message>
    <message>
        <source>Export pointcloud and ortho-image.</source>
        <translation>导出点云和正射影像。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>This version of Orvane cannot open files yet: </source>
        <translation>此版本的 Orvane 还不能打开文件：</translation>
    </message>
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
</TS>
