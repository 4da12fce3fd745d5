#pragma once
// Every UI component in one include: canvas, rect, group, image, text, button, scroll bar,
// grid layout.
#include "platform/UiBinding.h"
#include "platform/UiButton.h"
#include "platform/UiCanvas.h"
#include "platform/UiGridLayout.h"
#include "platform/UiImage.h"
#include "platform/UiScrollbar.h"
#include "platform/UiText.h"
