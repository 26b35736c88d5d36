#pragma once
// One field's value as a line shows it, and back into the record.
#include <string>

#include "layout.h"
#include "util/bytes.h"

using namespace doorkit::internal;

std::string ShowValue(const Field& field, ConstImage record);
// Stores the value; false with the reason when it is not one the field
// can hold.
bool StoreValue(const Field& field, Image record, const std::string& value, std::string& error);
// False for a string whose length byte is beyond its maximum: no value can
// say that, so such a field is carried as raw bytes instead.
bool ShowsAsValue(const Field& field, ConstImage record);
// The bits of record byte `at` (inside a field shown as a value) that the
// value does not carry: the bytes of a string past its length.
uint8_t UncoveredBits(const Field& field, ConstImage record, uint32_t at);
