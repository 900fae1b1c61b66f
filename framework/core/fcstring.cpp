#include "framework/core/fcstring.h"

#include <cstring>
#include <new>

namespace {

int16_t Widen(char byte) { return static_cast<int16_t>(static_cast<int8_t>(byte)); }

char Narrow(int16_t unit) { return static_cast<char>(static_cast<uint8_t>(unit & 0xFF)); }

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Texts are far below 2^31 units; a longer one is an allocation failure.
int32_t CheckedCount(int64_t count) {
    if (count > INT32_MAX - 10) throw std::bad_alloc();
    return static_cast<int32_t>(count);
}

constexpr int32_t kResourceBufferSize = 500;

} // namespace

platform::ModuleHandle FCString::_ResInstance = nullptr;

FCString::FCString() : _length(0), _capacity(0), _units(nullptr), _narrow(nullptr) {}

FCString::~FCString() {
    _Release();
    delete[] _narrow;
}

const char* FCString::ClassName() { return "FCString"; }

void FCString::_Release() {
    delete[] _units;
    _units = nullptr;
    _capacity = 0;
    _length = 0;
}

void FCString::_ExpandStorageIfNecessary(int32_t n) {
    if (_capacity > n) return;
    const int32_t capacity = 10 * ((CheckedCount(n) + 10) / 10);
    int16_t* units = new int16_t[capacity];
    if (_units) {
        std::memcpy(units, _units, sizeof(int16_t) * _length);
        delete[] _units;
    }
    _units = units;
    _capacity = capacity;
}

void FCString::_AppendWidened(const char* text, int32_t count) {
    _ExpandStorageIfNecessary(CheckedCount(static_cast<int64_t>(_length) + count));
    for (int32_t i = 0; i < count; ++i) _units[_length++] = Widen(text[i]);
}

void FCString::SetCString(const char* text) {
    if (!text || !*text) {
        _Release();
        return;
    }
    _length = 0;
    _AppendWidened(text, CheckedCount(std::strlen(text)));
}

void FCString::SetUnicodeString(const int16_t* text) {
    if (!text || !*text) {
        _Release();
        return;
    }
    int64_t count = 0;
    while (text[count]) ++count;
    _length = 0;
    _ExpandStorageIfNecessary(CheckedCount(count));
    std::memcpy(_units, text, sizeof(int16_t) * count);
    _length = static_cast<int32_t>(count);
}

void FCString::SetString(FCString* other) {
    if (other == this) return;
    _length = 0;
    // Unit by unit: no units means no growth, so an empty string stays
    // without a buffer.
    if (other && other->_length > 0) Append(other);
}

void FCString::Append(int16_t unit) {
    _ExpandStorageIfNecessary(CheckedCount(static_cast<int64_t>(_length) + 1));
    _units[_length++] = unit;
}

void FCString::Append(FCString* other) {
    if (!other) return;
    const int32_t count = other->_length;
    // Grows once for the combined length, also when other is empty.
    _ExpandStorageIfNecessary(CheckedCount(static_cast<int64_t>(_length) + count));
    if (count == 0) return;
    // Read after growing: when other is this string its units have moved.
    std::memcpy(_units + _length, other->_units, sizeof(int16_t) * count);
    _length += count;
}

void FCString::Append(const char* text) {
    if (!text) return;
    _AppendWidened(text, CheckedCount(std::strlen(text)));
}

void FCString::Insert(const char* text, int32_t pos) {
    if (!text || !*text) return;
    if (pos < 0) pos = 0;
    if (pos > _length) pos = _length;
    FCString joined;
    const int32_t count = CheckedCount(std::strlen(text));
    joined._ExpandStorageIfNecessary(CheckedCount(static_cast<int64_t>(_length) + count));
    if (pos > 0) std::memcpy(joined._units, _units, sizeof(int16_t) * pos);
    joined._length = pos;
    joined._AppendWidened(text, count);
    if (_length > pos)
        std::memcpy(
            joined._units + joined._length, _units + pos, sizeof(int16_t) * (_length - pos));
    joined._length += _length - pos;
    SetString(&joined);
}

void FCString::SetInteger(int32_t value) {
    _length = 0;
    AppendInteger(value);
}

void FCString::AppendInteger(int32_t value) {
    char digits[12]; // sign, ten digits, terminator
    int32_t pos = sizeof digits - 1;
    digits[pos] = 0;
    int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    do {
        digits[--pos] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) digits[--pos] = '-';
    Append(digits + pos);
}

bool FCString::LoadResource(int32_t id, const char* moduleName) {
    if (moduleName) _ResInstance = platform::FindLoadedModule(moduleName);
    char text[kResourceBufferSize] = {};
    const int32_t count =
        platform::LoadString(_ResInstance, static_cast<unsigned>(id), text, kResourceBufferSize);
    if (count <= 0) {
        SetCString("Resource String Error");
        return false;
    }
    text[count < kResourceBufferSize ? count : kResourceBufferSize - 1] = 0;
    SetCString(text);
    return true;
}

char* FCString::GetCString() {
    delete[] _narrow;
    _narrow = new char[static_cast<size_t>(_length) + 1];
    for (int32_t i = 0; i < _length; ++i) _narrow[i] = Narrow(_units[i]);
    _narrow[_length] = 0;
    return _narrow;
}

void FCString::GetUnicodeString(int16_t* buffer) {
    if (!buffer) return;
    if (_length > 0) std::memcpy(buffer, _units, sizeof(int16_t) * _length);
    buffer[_length] = 0;
}

int16_t FCString::GetItemAt(int32_t index) {
    if (index < 0 || index >= _length) return 0;
    return _units[index];
}

bool FCString::IsCharacter(int32_t index, int16_t unit) {
    return index >= 0 && index < _length && _units[index] == unit;
}

bool FCString::IsCharacter(int32_t index, const char* set) {
    if (index < 0 || index >= _length || !set) return false;
    for (const char* c = set; *c; ++c)
        if (_units[index] == Widen(*c)) return true;
    return false;
}

int32_t FCString::_NarrowLength() const {
    int32_t n = 0;
    while (n < _length && Narrow(_units[n]) != 0) ++n;
    return n;
}

bool FCString::IsEqual(const char* text) {
    if (!text) return false;
    const int32_t n = _NarrowLength();
    for (int32_t i = 0; i < n; ++i)
        if (text[i] != Narrow(_units[i])) return false;
    return text[n] == 0;
}

bool FCString::IsEqual(FCString* other) {
    if (!other) return false;
    if (other == this) return true;
    const int32_t n = _NarrowLength();
    if (other->_NarrowLength() != n) return false;
    for (int32_t i = 0; i < n; ++i)
        if (Narrow(_units[i]) != Narrow(other->_units[i])) return false;
    return true;
}

bool FCString::StartsWith(const char* text) {
    if (!text) return false;
    const size_t n = std::strlen(text);
    if (static_cast<size_t>(_length) < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (text[i] != Narrow(_units[i])) return false;
    return true;
}

bool FCString::Contains(FCString* other) {
    if (!other) return false;
    const int32_t n = other->_length;
    for (int32_t start = 0; start + n <= _length; ++start) {
        if (n == 0 || std::memcmp(_units + start, other->_units, sizeof(int16_t) * n) == 0)
            return true;
    }
    return false;
}

int32_t FCString::GetInteger(int32_t pos) {
    if (pos < 0 || pos > _length) return 0;
    // The 8-bit form ends at the first zero byte, as the snapshot would.
    auto byteAt = [this](int32_t i) { return i < _length ? Narrow(_units[i]) : '\0'; };
    int32_t i = pos;
    while (IsWhiteSpace(byteAt(i))) ++i;
    const bool negative = byteAt(i) == '-';
    if (negative || byteAt(i) == '+') ++i;
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t value = 0;
    for (char c = byteAt(i); c >= '0' && c <= '9'; c = byteAt(++i)) {
        value = value * 10 + (c - '0');
        if (value > limit) value = limit;
    }
    return static_cast<int32_t>(negative ? -value : value);
}
