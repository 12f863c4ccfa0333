#include "scenario.h"

namespace trvsim {

// The demo: a stretch of work in the themed IDE. The trace log is open in
// Notepad; the host starts the plug-in with a saved project open; the user opens
// the start page and two code pages, one with unsaved changes, and goes back
// to the window's page; the host shows a help tip, the output of a compile,
// a search's hits and two watched variables; a debugging run meets an access
// violation (the frame's border turns to its debugging colour); the user
// opens the about menu and points at its last entry.
const char* const demoScenario = reinterpret_cast<const char*>(u8R"(# Tarvolin demo
notepad open
host save C:\EIDE\示例.e
title 易语言 5.9 - C:\EIDE\示例.e - Windows窗口程序 - [窗口程序集_启动窗口]
start
wait 1100
host page open 起始页
host page open 窗口程序集:启动窗口:_启动窗口
host page open 程序集1
host page retitle 程序集1 => 程序集1*
tab select _启动窗口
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
host watch insert 窗口标题
host watch set 1 1 _启动窗口_创建完毕
host watch set 1 2 文本型
host watch set 1 3 “示例”
host debug start C:\EIDE\示例\示例.TMP
host debug exception 0xC0000005 0x401000
menu hover 关于(A)
menu open 关于(A)
menu point 1303
snapshot
)");

}  // namespace trvsim
