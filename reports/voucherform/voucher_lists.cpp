#include "reports/voucherform/voucher_lists.h"
