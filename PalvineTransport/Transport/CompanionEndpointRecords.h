#pragma once

// The records that the companion endpoints of PalvineClient answer or take.
#include "PalvineModels/Account/CompanionSummary.h"
#include "PalvineModels/Catalogue/CatalogTemplate.h"
#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Chat/CompanionMemory.h"
#include "PalvineModels/Events/NativeEvent.h"
#include "PalvineModels/Meeting/NativeMeetingDay.h"
#include "PalvineModels/Preparation/CompanionPreparation.h"
#include "PalvineModels/Rooms/NativeRoomVisit.h"

#include <QSet>
