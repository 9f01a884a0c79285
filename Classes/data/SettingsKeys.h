#pragma once
// Every key of the settings store, each written once. Keys are short decimal strings.
// Per-level and per-pet keys are a base followed by the number ("35684" + 7 ->
// "356847"). The total-stars key is also the base of the per-level stars; a
// per-level key is always longer, so the two never meet.
namespace storeKey {

// Progress
inline constexpr const char* kRateUp = "17891";
inline constexpr const char* kRate = "16780";
inline constexpr const char* kCourse = "99821";
inline constexpr const char* kFishActive = "96421";
inline constexpr const char* kFirstShow = "97315";
inline constexpr const char* kUnlockLevel = "26541";
inline constexpr const char* kArea = "22899";
inline constexpr const char* kLevel = "35541";
inline constexpr const char* kCoin = "31354";
inline constexpr const char* kStar = "54541";
inline constexpr const char* kWave = "12369";
inline constexpr const char* kFire = "19735";
inline constexpr const char* kUnlockPet = "85214";
inline constexpr const char* kBossFirst = "99631";
inline constexpr const char* kFirstRun = "16879";

// Per-level and per-pet bases
inline constexpr const char* kLevelScore = "35684";
inline constexpr const char* kLevelStar = kStar;
inline constexpr const char* kFishLevel = "65581";

// Lives: the count, and the snapshot the life clock restarts from
inline constexpr const char* kLife = "98721";
inline constexpr const char* kSnapshotTime = "63221";
inline constexpr const char* kCountdown = "22321";

// The music and sound switches
inline constexpr const char* kMusic = "17892";
inline constexpr const char* kSound = "17983";

}  // namespace storeKey
