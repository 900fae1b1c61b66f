// Everything of the class framework in one include.
#pragma once

#include "framework/fcbase.h"
#include "framework/basedata.h"
#include "framework/embeddedrecord.h"
#include "framework/collection.h"
#include "framework/fcstring.h"
#include "framework/musicregion.h"
#include "framework/measure.h"
#include "framework/enclosure.h"
#include "framework/freezesystem.h"
#include "framework/systemstaff.h"
#include "framework/staffsystems.h"
#include "framework/parts.h"
#include "framework/mmrests.h"
#include "framework/measurenumberregions.h"
#include "framework/fontinfo.h"
