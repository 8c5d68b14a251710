#pragma once

#include <QString>

namespace online {

// The standard reason phrase of an HTTP status ("Not Found" for 404); statuses without one get
// the name of their class ("Client Error" for an unlisted 4xx).
QString httpReasonPhrase(int status);

} // namespace online
