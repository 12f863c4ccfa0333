// The toolkit functions the plug-in calls, one line each:
// TRV_XCGUI_FUNCTION(result type, name, (parameters), (arguments)).
// Included by xcgui.h to declare them and by the Windows binding to look each
// one up by name in XCGUI.dll on first use. No include guard: it is meant to
// be included once per expansion.

// Start and end, fonts, resources and style sheets.
TRV_XCGUI_FUNCTION(BOOL, XInitXCGUI, (const WCHAR* text), (text))
TRV_XCGUI_FUNCTION(void, XExitXCGUI, (), ())
TRV_XCGUI_FUNCTION(HFONTX, XFont_Create2, (const WCHAR* name, int size, int style), (name, size, style))
TRV_XCGUI_FUNCTION(void, XC_SetDefaultFont, (HFONTX font), (font))
TRV_XCGUI_FUNCTION(BOOL, XC_LoadResource, (const WCHAR* fileName), (fileName))
TRV_XCGUI_FUNCTION(BOOL, XC_LoadStyle, (const WCHAR* fileName), (fileName))

// Handles.
TRV_XCGUI_FUNCTION(BOOL, XC_IsHWINDOW, (HWINDOW window), (window))
TRV_XCGUI_FUNCTION(BOOL, XC_IsHELE, (HELE element), (element))
TRV_XCGUI_FUNCTION(BOOL, XC_IsHXCGUI, (HXCGUI handle, int type), (handle, type))
TRV_XCGUI_FUNCTION(int, XObj_GetType, (HXCGUI handle), (handle))

// Threads and text.
TRV_XCGUI_FUNCTION(INT_PTR, XC_CallUiThread, (XCCallUiThreadRoutine routine, INT_PTR data), (routine, data))
TRV_XCGUI_FUNCTION(int, XC_AnsiToUnicode, (const char* text, int length, WCHAR* out, int outLength),
                   (text, length, out, outLength))
TRV_XCGUI_FUNCTION(const char*, XC_wtoa, (const WCHAR* text), (text))

// Images.
TRV_XCGUI_FUNCTION(HIMAGE, XImage_LoadFile, (const WCHAR* fileName, BOOL stretch), (fileName, stretch))
TRV_XCGUI_FUNCTION(int, XImage_GetWidth, (HIMAGE image), (image))
TRV_XCGUI_FUNCTION(int, XImage_GetHeight, (HIMAGE image), (image))
TRV_XCGUI_FUNCTION(HIMAGE, XImage_LoadMemory, (const void* data, int length, BOOL stretch), (data, length, stretch))

// Drawing, inside drawing events; the brush colour serves shapes and text.
TRV_XCGUI_FUNCTION(void, XDraw_SetBrushColor, (HDRAW draw, COLORREF colour, BYTE alpha), (draw, colour, alpha))
TRV_XCGUI_FUNCTION(void, XDraw_FillRect, (HDRAW draw, RECT* rect), (draw, rect))
TRV_XCGUI_FUNCTION(void, XDraw_DrawLine, (HDRAW draw, int x1, int y1, int x2, int y2), (draw, x1, y1, x2, y2))
TRV_XCGUI_FUNCTION(void, XDraw_FillPolygon, (HDRAW draw, POINT* points, int count), (draw, points, count))
TRV_XCGUI_FUNCTION(void, XDraw_Image, (HDRAW draw, HIMAGE image, int x, int y), (draw, image, x, y))
TRV_XCGUI_FUNCTION(void, XDraw_SetTextAlign, (HDRAW draw, int align), (draw, align))
TRV_XCGUI_FUNCTION(void, XDraw_DrawText, (HDRAW draw, const WCHAR* text, int length, RECT* rect),
                   (draw, text, length, rect))

// Resources, layouts, events, backgrounds.
TRV_XCGUI_FUNCTION(COLORREF, XRes_GetColor, (const WCHAR* name), (name))
TRV_XCGUI_FUNCTION(HIMAGE, XRes_GetImage, (const WCHAR* name), (name))
TRV_XCGUI_FUNCTION(HXCGUI, XC_LoadLayout, (const WCHAR* fileName, HXCGUI parent), (fileName, parent))
TRV_XCGUI_FUNCTION(HXCGUI, XC_GetObjectByName, (const WCHAR* name), (name))
TRV_XCGUI_FUNCTION(BOOL, XEle_RegEventC, (HELE element, int event, void* handler), (element, event, handler))
TRV_XCGUI_FUNCTION(BOOL, XEle_RegEventC1, (HELE element, int event, void* handler), (element, event, handler))
TRV_XCGUI_FUNCTION(BOOL, XWnd_RegEventC, (HWINDOW window, int event, void* handler), (window, event, handler))
TRV_XCGUI_FUNCTION(BOOL, XWnd_RegEventC1, (HWINDOW window, int event, void* handler), (window, event, handler))
TRV_XCGUI_FUNCTION(BOOL, XWnd_RemoveEventC, (HWINDOW window, int event, void* handler), (window, event, handler))
TRV_XCGUI_FUNCTION(int, XEle_SendEvent, (HELE element, HELE sender, int event, WPARAM wParam, LPARAM lParam),
                   (element, sender, event, wParam, lParam))
TRV_XCGUI_FUNCTION(HBKM, XEle_GetBkManager, (HELE element), (element))
TRV_XCGUI_FUNCTION(HBKM, XWnd_GetBkManager, (HWINDOW window), (window))
TRV_XCGUI_FUNCTION(int, XBkM_SetBkInfo, (HBKM manager, const WCHAR* text), (manager, text))

// Windows.
TRV_XCGUI_FUNCTION(HWINDOW, XWnd_Create, (int x, int y, int width, int height, const WCHAR* title, HWND parent, int style),
                   (x, y, width, height, title, parent, style))
TRV_XCGUI_FUNCTION(HWND, XWnd_GetHWND, (HWINDOW window), (window))
TRV_XCGUI_FUNCTION(HWINDOW, XWnd_CreateEx,
                   (DWORD exStyle, DWORD style, const WCHAR* className, int x, int y, int width, int height,
                    const WCHAR* title, HWND parent, int xcStyle),
                   (exStyle, style, className, x, y, width, height, title, parent, xcStyle))
TRV_XCGUI_FUNCTION(void, XWnd_CloseWindow, (HWINDOW window), (window))
TRV_XCGUI_FUNCTION(void, XWnd_ShowWindow, (HWINDOW window, int command), (window, command))
TRV_XCGUI_FUNCTION(void, XWnd_SetMinimumSize, (HWINDOW window, int width, int height), (window, width, height))
TRV_XCGUI_FUNCTION(void, XWnd_SetTransparentType, (HWINDOW window, int type), (window, type))
TRV_XCGUI_FUNCTION(void, XWnd_SetTransparentAlpha, (HWINDOW window, BYTE alpha), (window, alpha))
TRV_XCGUI_FUNCTION(void, XWnd_SetLayoutSize, (HWINDOW window, int left, int top, int right, int bottom),
                   (window, left, top, right, bottom))
TRV_XCGUI_FUNCTION(void, XWnd_BindLayoutEle, (HWINDOW window, int position, HELE element), (window, position, element))
TRV_XCGUI_FUNCTION(void, XWnd_SetShadowInfo,
                   (HWINDOW window, int size, int depth, int angle, BOOL rightAngle, COLORREF colour),
                   (window, size, depth, angle, rightAngle, colour))
TRV_XCGUI_FUNCTION(void, XWnd_AdjustLayout, (HWINDOW window), (window))
TRV_XCGUI_FUNCTION(void, XWnd_RedrawWnd, (HWINDOW window, BOOL now), (window, now))
TRV_XCGUI_FUNCTION(void, XWnd_GetDrawRect, (HWINDOW window, RECT* rect), (window, rect))
TRV_XCGUI_FUNCTION(int, XWnd_GetChildCount, (HWINDOW window), (window))
TRV_XCGUI_FUNCTION(HXCGUI, XWnd_GetChildByIndex, (HWINDOW window, int index), (window, index))

// Frame windows and panes.
TRV_XCGUI_FUNCTION(HWINDOW, XFrameWnd_CreateEx,
                   (DWORD exStyle, DWORD style, const WCHAR* className, int x, int y, int width, int height,
                    const WCHAR* title, HWND parent, int xcStyle),
                   (exStyle, style, className, x, y, width, height, title, parent, xcStyle))
TRV_XCGUI_FUNCTION(void, XFrameWnd_SetView, (HWINDOW frame, HELE view), (frame, view))
TRV_XCGUI_FUNCTION(BOOL, XFrameWnd_AddPane, (HWINDOW frame, HELE destination, HELE pane, int align),
                   (frame, destination, pane, align))
TRV_XCGUI_FUNCTION(BOOL, XFrameWnd_MergePane, (HWINDOW frame, HELE destination, HELE pane),
                   (frame, destination, pane))
TRV_XCGUI_FUNCTION(void, XFrameWnd_SetPaneSplitBarColor, (HWINDOW frame, COLORREF colour, BYTE alpha),
                   (frame, colour, alpha))
TRV_XCGUI_FUNCTION(HELE, XPane_Create, (const WCHAR* title, int width, int height, HWINDOW frame),
                   (title, width, height, frame))
TRV_XCGUI_FUNCTION(void, XPane_HidePane, (HELE pane), (pane))
TRV_XCGUI_FUNCTION(void, XPane_ShowPane, (HELE pane), (pane))
TRV_XCGUI_FUNCTION(BOOL, XPane_IsShowPane, (HELE pane), (pane))
TRV_XCGUI_FUNCTION(void, XPane_SetView, (HELE pane, HELE view), (pane, view))
TRV_XCGUI_FUNCTION(const WCHAR*, XPane_GetTitle, (HELE pane), (pane))
TRV_XCGUI_FUNCTION(int, XPane_GetState, (HELE pane), (pane))

// Elements.
TRV_XCGUI_FUNCTION(HELE, XEle_Create, (int x, int y, int width, int height, HXCGUI parent), (x, y, width, height, parent))
TRV_XCGUI_FUNCTION(void, XEle_SetToolTip, (HELE element, const WCHAR* text), (element, text))
TRV_XCGUI_FUNCTION(const WCHAR*, XEle_GetToolTip, (HELE element), (element))
TRV_XCGUI_FUNCTION(void, XEle_SetTextColor, (HELE element, COLORREF colour, BYTE alpha), (element, colour, alpha))
TRV_XCGUI_FUNCTION(void, XEle_SetPadding, (HELE element, int left, int top, int right, int bottom),
                   (element, left, top, right, bottom))
TRV_XCGUI_FUNCTION(void, XEle_GetPadding, (HELE element, XCPaddingSize* padding), (element, padding))
TRV_XCGUI_FUNCTION(void, XEle_SetBorderSize, (HELE element, int left, int top, int right, int bottom),
                   (element, left, top, right, bottom))
TRV_XCGUI_FUNCTION(void, XEle_SetMinSize, (HELE element, int width, int height), (element, width, height))
TRV_XCGUI_FUNCTION(void, XEle_SetDragBorder, (HELE element, int borders), (element, borders))
TRV_XCGUI_FUNCTION(void, XEle_SetDragBorderBindEle, (HELE element, int border, HELE other, int space),
                   (element, border, other, space))
TRV_XCGUI_FUNCTION(void, XEle_SetWidth, (HELE element, int width), (element, width))
TRV_XCGUI_FUNCTION(void, XEle_SetHeight, (HELE element, int height), (element, height))
TRV_XCGUI_FUNCTION(int, XEle_GetWidth, (HELE element), (element))
TRV_XCGUI_FUNCTION(int, XEle_GetHeight, (HELE element), (element))
TRV_XCGUI_FUNCTION(void, XEle_EnableMouseThrough, (HELE element, BOOL enable), (element, enable))
TRV_XCGUI_FUNCTION(void, XEle_Enable, (HELE element, BOOL enable), (element, enable))
TRV_XCGUI_FUNCTION(void, XEle_ShowEle, (HELE element, BOOL show), (element, show))
TRV_XCGUI_FUNCTION(void, XEle_EnableBkTransparent, (HELE element, BOOL enable), (element, enable))
TRV_XCGUI_FUNCTION(BOOL, XEle_IsBkTransparent, (HELE element), (element))
TRV_XCGUI_FUNCTION(void, XEle_RedrawEle, (HELE element, BOOL now), (element, now))
TRV_XCGUI_FUNCTION(void, XEle_AdjustLayout, (HELE element), (element))
TRV_XCGUI_FUNCTION(void, XEle_GetWndClientRect, (HELE element, RECT* rect), (element, rect))
TRV_XCGUI_FUNCTION(void, XEle_RectClientToWndClient, (HELE element, RECT* rect), (element, rect))
TRV_XCGUI_FUNCTION(HXCGUI, XEle_GetParent, (HELE element), (element))
TRV_XCGUI_FUNCTION(HWND, XEle_GetHWND, (HELE element), (element))
TRV_XCGUI_FUNCTION(HELE, XEle_GetParentEle, (HELE element), (element))
TRV_XCGUI_FUNCTION(void, XEle_EnableCSS, (HELE element, BOOL enable), (element, enable))
TRV_XCGUI_FUNCTION(int, XEle_GetChildCount, (HELE element), (element))
TRV_XCGUI_FUNCTION(HXCGUI, XEle_GetChildByIndex, (HELE element, int index), (element, index))
TRV_XCGUI_FUNCTION(void, XEle_SetLayoutWidth, (HXCGUI element, int mode, int width), (element, mode, width))
TRV_XCGUI_FUNCTION(void, XEle_SetLayoutHeight, (HXCGUI element, int mode, int height), (element, mode, height))
TRV_XCGUI_FUNCTION(HELE, XLayout_Create, (int x, int y, int width, int height, HXCGUI parent), (x, y, width, height, parent))
TRV_XCGUI_FUNCTION(void, XLayout_SetSpace, (HELE layout, int space), (layout, space))
TRV_XCGUI_FUNCTION(void, XLayout_SetPadding, (HELE layout, int left, int top, int right, int bottom),
                   (layout, left, top, right, bottom))
TRV_XCGUI_FUNCTION(void, XLayout_SetAlignV, (HELE layout, int align), (layout, align))
TRV_XCGUI_FUNCTION(HXCGUI, XShapeText_Create, (int x, int y, int width, int height, const WCHAR* text, HXCGUI parent),
                   (x, y, width, height, text, parent))
TRV_XCGUI_FUNCTION(void, XShapeText_SetTextColor, (HXCGUI shape, COLORREF colour, BYTE alpha), (shape, colour, alpha))
TRV_XCGUI_FUNCTION(void, XShapeText_SetFont, (HXCGUI shape, HFONTX font), (shape, font))
TRV_XCGUI_FUNCTION(HXCGUI, XShapePic_Create, (int x, int y, int width, int height, HXCGUI parent),
                   (x, y, width, height, parent))
TRV_XCGUI_FUNCTION(void, XShapePic_SetImage, (HXCGUI shape, HIMAGE image), (shape, image))

// Buttons, tool bars, tab bars, edits and combo boxes.
TRV_XCGUI_FUNCTION(HELE, XBtn_Create, (int x, int y, int width, int height, const WCHAR* text, HXCGUI parent),
                   (x, y, width, height, text, parent))
TRV_XCGUI_FUNCTION(void, XBtn_SetText, (HELE button, const WCHAR* text), (button, text))
TRV_XCGUI_FUNCTION(const WCHAR*, XBtn_GetText, (HELE button), (button))
TRV_XCGUI_FUNCTION(void, XBtn_SetIcon, (HELE button, HIMAGE image), (button, image))
TRV_XCGUI_FUNCTION(void, XBtn_SetType, (HELE button, int type), (button, type))
TRV_XCGUI_FUNCTION(int, XBtn_GetType, (HELE button), (button))
TRV_XCGUI_FUNCTION(BOOL, XBtn_SetCheck, (HELE button, BOOL check), (button, check))
TRV_XCGUI_FUNCTION(BOOL, XBtn_IsCheck, (HELE button), (button))
TRV_XCGUI_FUNCTION(void, XBtn_SetIconDisable, (HELE button, HIMAGE image), (button, image))
TRV_XCGUI_FUNCTION(int, XToolBar_InsertEle, (HELE toolBar, HELE element, int index), (toolBar, element, index))
TRV_XCGUI_FUNCTION(void, XTabBar_EnableTile, (HELE tabBar, BOOL tile), (tabBar, tile))
TRV_XCGUI_FUNCTION(void, XTabBar_SetLabelSpacing, (HELE tabBar, int spacing), (tabBar, spacing))
TRV_XCGUI_FUNCTION(void, XTabBar_SetPadding, (HELE tabBar, int left, int top, int right, int bottom),
                   (tabBar, left, top, right, bottom))
TRV_XCGUI_FUNCTION(void, XTabBar_EnableClose, (HELE tabBar, BOOL enable), (tabBar, enable))
TRV_XCGUI_FUNCTION(int, XTabBar_AddLabel, (HELE tabBar, const WCHAR* text), (tabBar, text))
TRV_XCGUI_FUNCTION(int, XTabBar_GetLabelCount, (HELE tabBar), (tabBar))
TRV_XCGUI_FUNCTION(HELE, XTabBar_GetLabel, (HELE tabBar, int index), (tabBar, index))
TRV_XCGUI_FUNCTION(HELE, XTabBar_GetLabelClose, (HELE tabBar, int index), (tabBar, index))
TRV_XCGUI_FUNCTION(int, XTabBar_GetindexByEle, (HELE tabBar, HELE label), (tabBar, label))
TRV_XCGUI_FUNCTION(int, XTabBar_GetSelect, (HELE tabBar), (tabBar))
TRV_XCGUI_FUNCTION(void, XTabBar_SetSelect, (HELE tabBar, int index), (tabBar, index))
TRV_XCGUI_FUNCTION(BOOL, XTabBar_DeleteLabel, (HELE tabBar, int index), (tabBar, index))
TRV_XCGUI_FUNCTION(void, XEdit_SetText, (HELE edit, const WCHAR* text), (edit, text))
TRV_XCGUI_FUNCTION(int, XEdit_GetText, (HELE edit, WCHAR* out, int outLength), (edit, out, outLength))
TRV_XCGUI_FUNCTION(void, XEdit_AddText, (HELE edit, const WCHAR* text), (edit, text))
TRV_XCGUI_FUNCTION(BOOL, XEdit_AutoScroll, (HELE edit), (edit))
TRV_XCGUI_FUNCTION(void, XEdit_EnableAutoWrap, (HELE edit, BOOL enable), (edit, enable))
TRV_XCGUI_FUNCTION(void, XEdit_EnableMultiLine, (HELE edit, BOOL enable), (edit, enable))
TRV_XCGUI_FUNCTION(void, XEdit_EnableReadOnly, (HELE edit, BOOL enable), (edit, enable))
TRV_XCGUI_FUNCTION(BOOL, XEdit_SelectAll, (HELE edit), (edit))
TRV_XCGUI_FUNCTION(HELE, XComboBox_Create, (int x, int y, int width, int height, HXCGUI parent),
                   (x, y, width, height, parent))
TRV_XCGUI_FUNCTION(void, XComboBox_EnableEdit, (HELE combo, BOOL enable), (combo, enable))
TRV_XCGUI_FUNCTION(BOOL, XComboBox_SetItemTemplateXML, (HELE combo, const WCHAR* fileName), (combo, fileName))
TRV_XCGUI_FUNCTION(HXCGUI, XComboBox_CreateAdapter, (HELE combo), (combo))
TRV_XCGUI_FUNCTION(BOOL, XComboBox_DeleteItemAll, (HELE combo), (combo))
TRV_XCGUI_FUNCTION(int, XComboBox_AddItemText, (HELE combo, const WCHAR* text), (combo, text))
TRV_XCGUI_FUNCTION(int, XComboBox_AddItemImage, (HELE combo, HIMAGE image), (combo, image))
TRV_XCGUI_FUNCTION(BOOL, XComboBox_SetItemText, (HELE combo, int item, int column, const WCHAR* text),
                   (combo, item, column, text))
TRV_XCGUI_FUNCTION(void, XComboBox_SetDropHeight, (HELE combo, int height), (combo, height))
TRV_XCGUI_FUNCTION(const WCHAR*, XComboBox_GetItemText, (HELE combo, int item, int column), (combo, item, column))
TRV_XCGUI_FUNCTION(int, XComboBox_GetCount, (HELE combo), (combo))
TRV_XCGUI_FUNCTION(HXCGUI, XComboBox_GetAdapter, (HELE combo), (combo))
TRV_XCGUI_FUNCTION(BOOL, XComboBox_PopupDropList, (HELE combo), (combo))

// Menu bars: a row of buttons, each with its pop-up menu.
TRV_XCGUI_FUNCTION(void, XMenuBar_SetButtonHeight, (HELE bar, int height), (bar, height))
TRV_XCGUI_FUNCTION(int, XMenuBar_AddButton, (HELE bar, const WCHAR* text), (bar, text))
TRV_XCGUI_FUNCTION(HMENUX, XMenuBar_GetMenu, (HELE bar, int index), (bar, index))
TRV_XCGUI_FUNCTION(HELE, XMenuBar_GetButton, (HELE bar, int index), (bar, index))

// Pop-up menus: items with a number, text, icon, parent item and flags. A
// menu made apart from a menu bar pops up at a screen point for an element,
// which hears its events; it is destroyed when it closes.
TRV_XCGUI_FUNCTION(HMENUX, XMenu_Create, (), ())
TRV_XCGUI_FUNCTION(BOOL, XMenu_Popup, (HMENUX menu, HWND parentWindow, int x, int y, HELE parentElement, int position),
                   (menu, parentWindow, x, y, parentElement, position))
TRV_XCGUI_FUNCTION(void, XMenu_SetItemHeight, (HMENUX menu, int height), (menu, height))
TRV_XCGUI_FUNCTION(void, XMenu_EnableDrawBackground, (HMENUX menu, BOOL enable), (menu, enable))
TRV_XCGUI_FUNCTION(void, XMenu_EnableDrawItem, (HMENUX menu, BOOL enable), (menu, enable))
TRV_XCGUI_FUNCTION(void, XMenu_AddItem, (HMENUX menu, int item, const WCHAR* text, int parent, int flags),
                   (menu, item, text, parent, flags))
TRV_XCGUI_FUNCTION(void, XMenu_AddItemIcon,
                   (HMENUX menu, int item, const WCHAR* text, int parent, HIMAGE image, int flags),
                   (menu, item, text, parent, image, flags))
TRV_XCGUI_FUNCTION(BOOL, XMenu_SetItemFlags, (HMENUX menu, int item, int flags), (menu, item, flags))
TRV_XCGUI_FUNCTION(int, XMenu_GetItemCount, (HMENUX menu), (menu))
TRV_XCGUI_FUNCTION(int, XMenu_GetLeftWidth, (HMENUX menu), (menu))
TRV_XCGUI_FUNCTION(int, XMenu_GetParentItem, (HMENUX menu, int item), (menu, item))

// Slider bars: the thumb is a button of its own.
TRV_XCGUI_FUNCTION(HELE, XSliderBar_GetButton, (HELE slider), (slider))

// Scroll bars: two buttons and a slider button on a track.
TRV_XCGUI_FUNCTION(void, XSBar_SetRange, (HELE scrollBar, int range), (scrollBar, range))
TRV_XCGUI_FUNCTION(BOOL, XSBar_ScrollPos, (HELE scrollBar, int position), (scrollBar, position))
TRV_XCGUI_FUNCTION(void, XSBar_SetSliderPadding, (HELE scrollBar, int padding), (scrollBar, padding))
TRV_XCGUI_FUNCTION(void, XSBar_SetSliderLength, (HELE scrollBar, int length), (scrollBar, length))
TRV_XCGUI_FUNCTION(HELE, XSBar_GetButtonUp, (HELE scrollBar), (scrollBar))
TRV_XCGUI_FUNCTION(HELE, XSBar_GetButtonDown, (HELE scrollBar), (scrollBar))
TRV_XCGUI_FUNCTION(HELE, XSBar_GetButtonSlider, (HELE scrollBar), (scrollBar))

// Scroll views: every list, list box, tree and edit is one.
TRV_XCGUI_FUNCTION(void, XSView_ShowSBarH, (HELE view, BOOL show), (view, show))
TRV_XCGUI_FUNCTION(void, XSView_ShowSBarV, (HELE view, BOOL show), (view, show))
TRV_XCGUI_FUNCTION(void, XSView_EnableAutoShowScrollBar, (HELE view, BOOL enable), (view, enable))
TRV_XCGUI_FUNCTION(void, XSView_SetScrollBarSize, (HELE view, int size), (view, size))

// List boxes: one column of items made from an item template.
TRV_XCGUI_FUNCTION(BOOL, XListBox_SetItemTemplateXML, (HELE listBox, const WCHAR* fileName), (listBox, fileName))
TRV_XCGUI_FUNCTION(void, XListBox_SetItemHeightDefault, (HELE listBox, int height, int selectedHeight),
                   (listBox, height, selectedHeight))
TRV_XCGUI_FUNCTION(void, XListBox_EnableMultiSel, (HELE listBox, BOOL enable), (listBox, enable))
TRV_XCGUI_FUNCTION(HXCGUI, XListBox_CreateAdapter, (HELE listBox), (listBox))
TRV_XCGUI_FUNCTION(int, XListBox_AddItemText, (HELE listBox, const WCHAR* text), (listBox, text))
TRV_XCGUI_FUNCTION(int, XListBox_AddItemImage, (HELE listBox, HIMAGE image), (listBox, image))
TRV_XCGUI_FUNCTION(BOOL, XListBox_SetItemText, (HELE listBox, int item, int column, const WCHAR* text),
                   (listBox, item, column, text))
TRV_XCGUI_FUNCTION(const WCHAR*, XListBox_GetItemText, (HELE listBox, int item, int column), (listBox, item, column))
TRV_XCGUI_FUNCTION(BOOL, XListBox_SetItemImageEx, (HELE listBox, int item, const WCHAR* name, HIMAGE image),
                   (listBox, item, name, image))
TRV_XCGUI_FUNCTION(int, XListBox_GetCount_AD, (HELE listBox), (listBox))
TRV_XCGUI_FUNCTION(HXCGUI, XListBox_GetTemplateObject, (HELE listBox, int item, int id), (listBox, item, id))
TRV_XCGUI_FUNCTION(void, XListBox_RefreshItem, (HELE listBox, int item), (listBox, item))
TRV_XCGUI_FUNCTION(void, XListBox_RefreshData, (HELE listBox), (listBox))
TRV_XCGUI_FUNCTION(void, XListBox_DeleteItemAll, (HELE listBox), (listBox))

// Lists: rows of cells under a header of columns.
TRV_XCGUI_FUNCTION(BOOL, XList_SetItemTemplateXML, (HELE list, const WCHAR* fileName), (list, fileName))
TRV_XCGUI_FUNCTION(void, XList_SetHeaderHeight, (HELE list, int height), (list, height))
TRV_XCGUI_FUNCTION(void, XList_EnableMultiSel, (HELE list, BOOL enable), (list, enable))
TRV_XCGUI_FUNCTION(void, XList_SetItemHeightDefault, (HELE list, int height, int selectedHeight),
                   (list, height, selectedHeight))
TRV_XCGUI_FUNCTION(HXCGUI, XList_CreateAdapterHeader, (HELE list), (list))
TRV_XCGUI_FUNCTION(HXCGUI, XList_CreateAdapter, (HELE list), (list))
TRV_XCGUI_FUNCTION(int, XList_AddColumnText, (HELE list, int width, const WCHAR* name, const WCHAR* text),
                   (list, width, name, text))
TRV_XCGUI_FUNCTION(int, XList_AddItemText, (HELE list, const WCHAR* text), (list, text))
TRV_XCGUI_FUNCTION(BOOL, XList_SetItemText, (HELE list, int item, int column, const WCHAR* text),
                   (list, item, column, text))
TRV_XCGUI_FUNCTION(const WCHAR*, XList_GetItemText, (HELE list, int item, int column), (list, item, column))
TRV_XCGUI_FUNCTION(HXCGUI, XList_GetTemplateObject, (HELE list, int item, int column, int id), (list, item, column, id))
TRV_XCGUI_FUNCTION(void, XList_RefreshItem, (HELE list, int item), (list, item))
TRV_XCGUI_FUNCTION(void, XList_RefreshData, (HELE list), (list))
TRV_XCGUI_FUNCTION(BOOL, XList_DeleteItem, (HELE list, int item), (list, item))
TRV_XCGUI_FUNCTION(void, XList_DeleteItemAll, (HELE list), (list))
TRV_XCGUI_FUNCTION(int, XList_GetSelectItem, (HELE list), (list))
TRV_XCGUI_FUNCTION(BOOL, XList_SetSelectItem, (HELE list, int item), (list, item))
TRV_XCGUI_FUNCTION(void, XList_SetRowSpace, (HELE list, int space), (list, space))
TRV_XCGUI_FUNCTION(HELE, XList_GetHeaderHELE, (HELE list), (list))
TRV_XCGUI_FUNCTION(BOOL, XList_SetItemData, (HELE list, int item, int column, INT_PTR data), (list, item, column, data))
TRV_XCGUI_FUNCTION(INT_PTR, XList_GetItemData, (HELE list, int item, int column), (list, item, column))

// Trees: items by identifier; values by template column (index or name).
TRV_XCGUI_FUNCTION(BOOL, XTree_SetItemTemplateXML, (HELE tree, const WCHAR* fileName), (tree, fileName))
TRV_XCGUI_FUNCTION(void, XTree_SetItemHeightDefault, (HELE tree, int height, int selectedHeight),
                   (tree, height, selectedHeight))
TRV_XCGUI_FUNCTION(void, XTree_EnableConnectLine, (HELE tree, BOOL enable, BOOL rootEnable), (tree, enable, rootEnable))
TRV_XCGUI_FUNCTION(void, XTree_SetIndentation, (HELE tree, int width), (tree, width))
TRV_XCGUI_FUNCTION(HXCGUI, XTree_CreateAdapter, (HELE tree), (tree))
TRV_XCGUI_FUNCTION(int, XTree_InsertItemImage, (HELE tree, HIMAGE image, int parent, int insertAt),
                   (tree, image, parent, insertAt))
TRV_XCGUI_FUNCTION(BOOL, XTree_SetItemText, (HELE tree, int item, int column, const WCHAR* text),
                   (tree, item, column, text))
TRV_XCGUI_FUNCTION(const WCHAR*, XTree_GetItemText, (HELE tree, int item, int column), (tree, item, column))
TRV_XCGUI_FUNCTION(const WCHAR*, XTree_GetItemTextEx, (HELE tree, int item, const WCHAR* name), (tree, item, name))
TRV_XCGUI_FUNCTION(BOOL, XTree_ExpandItem, (HELE tree, int item, BOOL expand), (tree, item, expand))
TRV_XCGUI_FUNCTION(BOOL, XTree_DeleteItem, (HELE tree, int item), (tree, item))
TRV_XCGUI_FUNCTION(void, XTree_DeleteItemAll, (HELE tree), (tree))
TRV_XCGUI_FUNCTION(void, XTree_RefreshData, (HELE tree), (tree))
TRV_XCGUI_FUNCTION(int, XTree_GetSelectItem, (HELE tree), (tree))
TRV_XCGUI_FUNCTION(int, XTree_GetFirstChildItem, (HELE tree, int item), (tree, item))
TRV_XCGUI_FUNCTION(int, XTree_GetNextSiblingItem, (HELE tree, int item), (tree, item))
TRV_XCGUI_FUNCTION(int, XTree_GetParentItem, (HELE tree, int item), (tree, item))
TRV_XCGUI_FUNCTION(HIMAGE, XTree_GetItemImage, (HELE tree, int item, int column), (tree, item, column))
TRV_XCGUI_FUNCTION(BOOL, XTree_SetSelectItem, (HELE tree, int item), (tree, item))
TRV_XCGUI_FUNCTION(BOOL, XTree_VisibleItem, (HELE tree, int item), (tree, item))
TRV_XCGUI_FUNCTION(HXCGUI, XTree_GetTemplateObject, (HELE tree, int item, int objectId), (tree, item, objectId))

// List views: groups of icon items, each made from an item template.
TRV_XCGUI_FUNCTION(BOOL, XListView_SetItemTemplateXML, (HELE listView, const WCHAR* fileName), (listView, fileName))
TRV_XCGUI_FUNCTION(void, XListView_EnableMultiSel, (HELE listView, BOOL enable), (listView, enable))
TRV_XCGUI_FUNCTION(void, XListView_SetItemSize, (HELE listView, int width, int height), (listView, width, height))
TRV_XCGUI_FUNCTION(HXCGUI, XListView_CreateAdapter, (HELE listView), (listView))
TRV_XCGUI_FUNCTION(int, XListView_Group_AddItemText, (HELE listView, const WCHAR* text, int position),
                   (listView, text, position))
TRV_XCGUI_FUNCTION(BOOL, XListView_Group_SetText, (HELE listView, int group, int column, const WCHAR* text),
                   (listView, group, column, text))
TRV_XCGUI_FUNCTION(BOOL, XListView_ExpandGroup, (HELE listView, int group, BOOL expand), (listView, group, expand))
TRV_XCGUI_FUNCTION(void, XListView_DeleteAllGroup, (HELE listView), (listView))
TRV_XCGUI_FUNCTION(int, XListView_Item_AddItemImage, (HELE listView, int group, HIMAGE image, int position),
                   (listView, group, image, position))
TRV_XCGUI_FUNCTION(BOOL, XListView_Item_SetText, (HELE listView, int group, int item, int column, const WCHAR* text),
                   (listView, group, item, column, text))
