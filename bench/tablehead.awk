# The head of a Markdown table in the bench reports: where lead is not
# empty, the sentence that leads into the table and a blank line; then the
# header row and the rule under it.
function tableHead(lead, header, rule) {
  if (lead != "") {
    print lead
    print ""
  }
  print header
  print rule
}
