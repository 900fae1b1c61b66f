// Everything of the class framework in one include.
#pragma once

#include "fcbase.h"
#include "basedata.h"
#include "embeddedrecord.h"
#include "collection.h"
#include "fcstring.h"
#include "musicregion.h"
#include "measure.h"
#include "enclosure.h"
#include "freezesystem.h"
#include "systemstaff.h"
#include "staffsystems.h"
#include "parts.h"
#include "mmrests.h"
#include "measurenumberregions.h"
#include "fontinfo.h"
