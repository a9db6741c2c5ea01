// Mouse input on a file list, as a user gives it.
#pragma once

#include <Qt>

class TFileListBox;

// Clicks item `row` of `list` with the given keys held.
void ClickItem(TFileListBox *list, int row, Qt::KeyboardModifiers modifiers = {});
