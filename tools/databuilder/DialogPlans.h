// The dialogs of every screen, as the data builder writes them into
// "Dialogs.orvx": for each dialog id its controls in index order, laid out in
// the 800 x 600 dialog area (centred in the game area at run time). Each
// control's text is a localisation key of Resources/Localizable.strings.
// The indexes, kinds and roles are the ones the screens address; everything
// else (captions, placement, headings between them) is the data's own.
#pragma once

#include <cstdint>
#include <vector>

#include "DialogResource.h"

struct DialogPlan
{
    uint32_t id;
    std::vector<DialogControlProperties> controls;
};

// Every dialog start-up preloads, in the order it reads them.
const std::vector<DialogPlan>& DialogPlans();
