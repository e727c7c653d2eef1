#pragma once
// Values taken once at start-up.
namespace vorlix {

// Port of the "ftp" service; 21 when the lookup fails.
extern int ftpServicePort;
// The local month (0..11) and year (years since 1900) at start-up.
extern int startupMonth;
extern int startupYear;

void LookUpStartupValues();

}  // namespace vorlix
