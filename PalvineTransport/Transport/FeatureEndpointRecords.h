#pragma once

// The records that the client's feature endpoints (chat extras, greetings, bedtime, weather, notes,
// tasks and the plaza) take and answer.
#include "PalvineModels/Bedtime/NativeBedtimeRequest.h"
#include "PalvineModels/Bedtime/NativeBedtimeStory.h"
#include "PalvineModels/Chat/ChatCallStart.h"
#include "PalvineModels/Chat/ChatCallStartRequest.h"
#include "PalvineModels/Chat/ChatFeedbackMark.h"
#include "PalvineModels/Chat/ChatMemoryRevisionRequest.h"
#include "PalvineModels/Chat/ChatRegenerateRequest.h"
#include "PalvineModels/Chat/ChatRegenerateResponse.h"
#include "PalvineModels/Chat/ChatReplyLengthRequest.h"
#include "PalvineModels/Chat/ChatTopicsRequest.h"
#include "PalvineModels/Chat/ChatTopicsResponse.h"
#include "PalvineModels/Chat/ChatWeatherCard.h"
#include "PalvineModels/Chat/CompanionMemory.h"
#include "PalvineModels/Events/NativeEvent.h"
#include "PalvineModels/Meeting/NativeGreeting.h"
#include "PalvineModels/Notebook/NativeNotebookNote.h"
#include "PalvineModels/Plaza/PlazaBlockedAuthor.h"
#include "PalvineModels/Plaza/PlazaLike.h"
#include "PalvineModels/Plaza/PlazaShare.h"
#include "PalvineModels/Plaza/PlazaShelf.h"
#include "PalvineModels/Plaza/PlazaWork.h"

#include <QLocale>
