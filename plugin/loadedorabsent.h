// Telling a record a document lacks from one the host would not deliver.
#pragma once

// The host answers a refused load as it answers a load of a record that is
// not there, so a record a document may lack is not taken for missing on one
// failed load: the load is asked once more, and a second failure counts as no
// record only where the host's size answer (stored) agrees. True when load
// succeeded or no record is stored; false when the host holds one it did not
// deliver. A host that has begun to refuse every call refuses the size
// question too, so the caller reads a record it knows to be there before it
// writes anything on the strength of an absence.
template <typename Load, typename Stored>
bool LoadedOrAbsent(Load load, Stored stored) {
    return load() || load() || !stored();
}
