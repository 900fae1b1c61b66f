#include "framework/layout/browsers.h"

#include <memory>

#include "framework/layout/musicregion.h"
#include "framework/core/recordwalk.h"
#include "framework/layout/regioncells.h"

const char* __FCBrowserBase::ClassName() { return "__FCBrowserBase"; }

const char* __FCBrowserBaseData::ClassName() { return "__FCBrowserBaseData"; }

int32_t __FCBrowserBaseData::ForEach(FCIteratorHandler* handler) {
    if (!handler || !handler->PreProcess()) return 0;
    std::unique_ptr<__FCBaseData> element(CreateElement());
    int32_t n = 0;
    if (element && element->LoadFirst() && handler->PreProcessIfExist()) {
        for (int32_t loaded = 1;; ++loaded) {
            if (!handler->Iterate(element.get())) break;
            ++n;
            if (loaded >= kMaxRecordWalk || !_LoadNextForward(element.get())) break;
        }
        handler->PostProcessIfExist();
    }
    handler->PostProcess();
    return n;
}

__FCBase* __FCBrowserBaseData::FindFirst(FCIteratorHandler* handler) {
    if (!handler || !handler->PreProcess()) return nullptr;
    std::unique_ptr<__FCBaseData> element(CreateElement());
    if (element && element->LoadFirst() && handler->PreProcessIfExist()) {
        for (int32_t loaded = 1;; ++loaded) {
            if (handler->Match(element.get())) {
                handler->PostProcessIfExist();
                return element.release();
            }
            if (loaded >= kMaxRecordWalk || !_LoadNextForward(element.get())) break;
        }
    }
    handler->PostProcess();
    return nullptr;
}

__FCNoInciOther* __FCBrowserNoInciOther::LoadAnElement(uint16_t item) {
    std::unique_ptr<__FCNoInciOther> element(CreateElement());
    if (!element || !element->Load(item)) return nullptr;
    return element.release();
}

int32_t __FCBrowserNoInciOther::ToEndFrom(uint16_t item, FCIteratorHandler* handler) {
    if (!handler) return 0;
    std::unique_ptr<__FCNoInciOther> element(LoadAnElement(item));
    if (!element) return 0;
    int32_t count = 0;
    for (int32_t loaded = 1;; ++loaded) {
        if (!handler->Iterate(element.get())) break;
        ++count;
        if (loaded >= kMaxRecordWalk || !_LoadNextForward(element.get())) break;
    }
    return count;
}

int32_t __FCBrowserNoInciOther::GetCount() {
    std::unique_ptr<__FCNoInciOther> element(LoadAnElement(1));
    if (!element) return 0;
    int32_t count = 1;
    while (count < kMaxRecordWalk && _LoadNextForward(element.get())) ++count;
    return count;
}

int32_t __FCBrowserRegionBase::ForEach(FCIteratorHandler* handler) {
    FCMusicRegion region;
    region.SetFullDocument();
    return ForEachInRegion(handler, &region);
}

int32_t __FCBrowserRegionBase::ForEachInRegion(FCIteratorHandler* handler, FCMusicRegion* region) {
    if (!handler || !region) return 0;
    int32_t n = 0;
    _WalkRegionCells(region, [&](int32_t measure, int16_t staff) {
        FCCell cell(measure, staff);
        if (!RegionIterateCellHandler(&cell, handler, region)) return false;
        ++n;
        return true;
    });
    return n;
}
