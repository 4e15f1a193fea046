// The same reach by the header's path under the source folder, which is an
// include path too.
#include <foundation/High.h>
