#include "scenario.h"

namespace trvsim {

// The demo: the trace log open in Notepad, the host starts the plug-in, a
// pop-up menu notification is traced, the user opens a file from the tool
// bar, picks a linker, floats a pane and closes its window; the host writes
// its output, a help tip, a search's hits and a watched variable into its
// output bar, which the panes show; the host closes.
const char* const demoScenario = reinterpret_cast<const char*>(u8R"(# Tarvolin demo
notepad open
title 易语言 5.9 - C:\EIDE\示例.e - [窗口程序集_启动窗口]
start
wait 200
notify 19 3 7
click 打开(Ctrl+O)
linker pick VC6
pane float 调试输出
pane close 调试输出
host help-tip 信息框 (提示信息, 按钮, 窗口标题): 在对话框中显示信息
host output 开始编译...
host output 编译成功
host search 1 窗口程序集_启动窗口(12): 信息框 (“你好”, 0, , )
host search 1 窗口程序集_启动窗口(18): 信息框 (计数, 0, , )
host search 1 程序集1(5): 信息框 (“完成”, 0, , )
host search 1 --- 共找到 3 个 ---
host watch insert 计数
host watch set 0 1 _启动窗口_创建完毕
host watch set 0 2 整数型
host watch set 0 3 3
snapshot
close 6
)");

}  // namespace trvsim
