/*
 * Defines the destructor of XCustomTextInputCtrl, which adds no work of its own.
 */
#include "ui/controls/custom_text_input_ctrl.h"

XCustomTextInputCtrl::~XCustomTextInputCtrl() = default;
