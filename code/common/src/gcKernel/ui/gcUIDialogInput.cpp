// gcUIDialog's focus and input: focusing its widgets, moving the focus along their neighbour
// links, the focused dialog's confirm, back and direction input, and the pointers.

#include "gcKernel/ui/gcUIDialog.h"

// Stand-ins until focus and input land; their callers build against them.
void gcUIDialog::Focus() {}
bool gcUIDialog::FocusControl(cSubHandleT<gcUIWidget> /*handle*/) { return false; }
bool gcUIDialog::FocusAnyControl() { return false; }
bool gcUIDialog::FocusFirstControl(bool /*reset*/) { return false; }
bool gcUIDialog::FocusNextControl(gcUIWidget::gcUINeighbor /*direction*/, gcUIWidget* /*from*/) { return false; }
bool gcUIDialog::FocusNearestNeighbor(gcUIWidget* /*widget*/) { return false; }
int gcUIDialog::CheckNextNeighbor() const { return -1; }
void gcUIDialog::HandleOnUpdate(cTimeValue /*dt*/, const gcEventParams& /*params*/) {}
void gcUIDialog::HandleOnUpdateUI(cTimeValue /*dt*/, const gcEventParams& /*params*/) {}
void gcUIDialog::HandleOnConfirm(const gcEventParams& /*params*/) {}
void gcUIDialog::HandleOnBack(const gcEventParams& /*params*/) {}
bool gcUIDialog::HandleMouse() { return false; }
bool gcUIDialog::HandleMouse(int /*slot*/) { return false; }
void gcUIDialog::HandleMouseEnter(int /*slot*/, gcUIWidget* /*widget*/, gcUIWidget* /*previous*/) {}
gcUIWidget* gcUIDialog::HandleMouseExit(int /*slot*/, gcUIWidget* /*widget*/, gcUIWidget* /*next*/) { return nullptr; }
bool gcUIDialog::HandlesMouse() const { return false; }
int gcUIDialog::GetControllerId() const { return m_nControllerId; }
