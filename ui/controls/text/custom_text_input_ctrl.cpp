/*
 * Gives the chat input's destructor its definition; it adds no cleanup.
 */
#include "ui/controls/text/custom_text_input_ctrl.h"

XCustomTextInputCtrl::~XCustomTextInputCtrl() = default;
