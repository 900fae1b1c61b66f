# The table of ./kx bench from the case names in order, the profile totals
# (profile_totals.awk, one line a profile), Google Benchmark's CSV medians
# and the host calls of each case (name TAB calls), read in that order.
# Markdown on standard output.
BEGIN { FS = "\t" }
FNR == 1 { file++ }
file == 1 { order[++cases] = $0; next }
file == 2 { total[$1, $2] = $3; host[$1, $2] = $4; next }
file == 3 {
  # "name run_median",iterations,real_time,cpu_time,time_unit,...
  n = split($0, f, ",")
  if (f[1] !~ /_median"$/) next
  label = f[1]; gsub(/"/, "", label); sub(/_median$/, "", label)
  kind = label; sub(/.* /, "", kind)
  name = label; sub(/ [^ ]*$/, "", name)
  median[name, kind] = f[3]
  next
}
file == 4 { calls[$1] = $2; next }
function target(name) {
  if (name == "forwarding") return 1.02
  if (name ~ /^(plain|version-adjusted) load$/) return 1.05
  if (name == "record run load") return 1.15
  if (name == "field map load") return 1.2
  if (name ~ /^LoadAll/) return 1.3
  return 1.2
}
function own(name, kind) { return total[name, kind] - host[name, kind] }
function step(label, a, b, factor,   g, o, per4) {
  g = total[b, "run"] / total[a, "run"]
  o = own(b, "run") / own(a, "run")
  # A step that is not 4x (65 535 / 40 960) is scaled to what 4x would give.
  per4 = exp(log(g) * log(4) / log(factor))
  printf "| %s | %.2f× | %.2f | %.2f | %s |\n", label, factor, g, o, (per4 <= 4.2 && exp(log(o) * log(4) / log(factor)) <= 4.2) ? "yes" : "**no**"
}
END {
  tableHead("",
            "| run | instructions | floor | ratio | target | met | plug-in's own | run median (µs) | floor median (µs) |",
            "|---|---:|---:|---:|---:|---|---:|---:|---:|")
  for (i = 1; i <= cases; i++) {
    c = order[i]
    if (c ~ /^join /) continue
    r = total[c, "run"] / total[c, "floor"]
    printf "| %s | %s | %s | %.3f | %.2f | %s | %s | %s | %s |\n", c, thousands(total[c, "run"]), thousands(total[c, "floor"]), r, target(c), r <= target(c) ? "yes" : "**no**", thousands(own(c, "run")), median[c, "run"], median[c, "floor"]
  }
  print ""
  tableHead("The plug-in's own cost per host call (the run less the host exports' inclusive instructions, over the host calls it made; target 100 at every size) and the run over the host's share alone (target 1.15 from 40 systems on):",
            "| run | host calls | plug-in's own per host call | met | run ÷ host's share | met |",
            "|---|---:|---:|---|---:|---|")
  for (i = 1; i <= cases; i++) {
    c = order[i]
    if (c !~ /^(Start Rar Aveda|Fix Indent) /) continue
    per = own(c, "run") / calls[c]
    share = total[c, "run"] / host[c, "run"]
    sized = c; sub(/.* /, "", sized); sub(/x.*/, "", sized)
    printf "| %s | %s | %.0f | %s | %.3f | %s |\n", c, thousands(calls[c]), per, per <= 100 ? "yes" : "**no**", share, sized + 0 < 40 ? "—" : share <= 1.15 ? "yes" : "**no**"
  }
  print ""
  tableHead("Growth of each step (instructions of the larger run over the smaller; linear is the size factor; the target is 4.2 a 4× step, for the total and the plug-in's own):",
            "| step | size factor | total | plug-in's own | met |",
            "|---|---:|---:|---:|---|")
  split("10 40 160 640 2560 10240 40960 65535", loads, " ")
  for (i = 1; i < 8; i++) step("LoadAll " loads[i] " → " loads[i + 1], "LoadAll " loads[i], "LoadAll " loads[i + 1], loads[i + 1] / loads[i])
  split("10 40 160 640 2560", systems, " ")
  split("1 4 16 64", parts, " ")
  for (k = 1; k <= 2; k++) {
    cmd = k == 1 ? "Start Rar Aveda" : "Fix Indent"
    for (i = 1; i < 5; i++) step(cmd " systems " systems[i] " → " systems[i + 1] " (4 parts)", cmd " " systems[i] "x4", cmd " " systems[i + 1] "x4", 4)
    for (i = 1; i < 4; i++) step(cmd " parts " parts[i] " → " parts[i + 1] " (640 systems)", cmd " 640x" parts[i], cmd " 640x" parts[i + 1], 4)
  }
  print ""
  tableHead("Joining books of four-part pieces of 32 measures: what `kxhost join` does apart from the plug-in's runs (join the pieces, read the book, import it, write a new piece's layout at every piece), against a floor that copies every measure into one tree, writes it and reads it back. Linear in the pieces means each doubling at most 2.1 times the instructions:",
            "| pieces | instructions | floor | ratio | per piece | met | run median (µs) | floor median (µs) |",
            "|---:|---:|---:|---:|---:|---|---:|---:|")
  split("25 50 100", books, " ")
  for (i = 1; i <= 3; i++) {
    c = "join " books[i] " pieces"
    met = i == 1 ? "—" : (total[c, "run"] / total["join " books[i - 1] " pieces", "run"] <= 2.1 ? "yes" : "**no**")
    printf "| %s | %s | %s | %.2f | %s | %s | %s | %s |\n", books[i], thousands(total[c, "run"]), thousands(total[c, "floor"]), total[c, "run"] / total[c, "floor"], thousands(total[c, "run"] / books[i]), met, median[c, "run"], median[c, "floor"]
  }
}
