#include "reports/voucherform/voucher_form.h"
