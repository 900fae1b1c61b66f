# 1234567 -> "1,234,567", for the tables of ./kx bench (loaded beside
# report.awk and kxhost_report.awk). %.0f, since %d stops at 2^31 in some awks.
function thousands(x,   s, out) {
  s = sprintf("%.0f", x); out = ""
  while (length(s) > 3) { out = "," substr(s, length(s) - 2) out; s = substr(s, 1, length(s) - 3) }
  return s out
}
