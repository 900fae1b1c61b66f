# The kxhost tables of ./kx bench from bench_kxhost's case names in order,
# the profile totals (profile_totals.awk), its peak-memory lines and its
# scores (name TAB bytes), read in that order. Markdown on standard output.
BEGIN { FS = "\t" }
FNR == 1 { file++ }
file == 1 { order[++cases] = $0; next }
file == 2 { total[$1, $2] = $3; next }
file == 3 { peaks[++sizes] = $1; bytes[$1] = $2; peak[$1] = $3; next }
file == 4 { scores[++scoreCount] = $1; scoreBytes[$1] = $2; next }
# "kxhost run 160x4" -> 640, the systems over all parts
function systemParts(name,   size, f) {
  size = name; sub(/.* /, "", size)
  split(size, f, "x")
  return f[1] * f[2]
}
END {
  tableHead("kxhost's commands by document size (`run … -o`: open, the plug-in's command, the report, write; `show`: open and list), instructions in one process:",
            "| command | instructions | per system of a part | growth of the 4× step | met |",
            "|---|---:|---:|---:|---|")
  for (i = 1; i <= cases; i++) {
    c = order[i]
    per = total[c, "run"] / systemParts(c)
    growth = ""; met = ""
    # The step from the case before in the same series: 4x in systems at
    # one part, or 4x in parts at 160 systems.
    if (i > 1) {
      p = order[i - 1]
      cmd = c; sub(/ [^ ]*$/, "", cmd)
      previous = p; sub(/ [^ ]*$/, "", previous)
      if (cmd == previous && systemParts(c) == 4 * systemParts(p)) {
        g = total[c, "run"] / total[p, "run"]
        growth = sprintf("%.2f", g); met = g <= 4.2 ? "yes" : "**no**"
      } else if (cmd == previous && c ~ /x4$/ && ((cmd " 160x1"), "run") in total) {
        g = total[c, "run"] / total[cmd " 160x1", "run"]
        growth = sprintf("%.2f (from 160x1)", g); met = g <= 4.2 ? "yes" : "**no**"
      }
    }
    printf "| %s | %s | %s | %s | %s |\n", c, thousands(total[c, "run"]), thousands(per), growth, met
  }
  print ""
  tableHead("Peak memory of `kxhost run … -o` as a process of its own, beside the document file it reads:",
            "| document | document file (kB) | peak (kB) | peak ÷ file |",
            "|---|---:|---:|---:|")
  for (i = 1; i <= sizes; i++) {
    s = peaks[i]
    printf "| %s | %s | %s | %.1f |\n", s, thousands(bytes[s] / 1024), thousands(peak[s]), peak[s] * 1024 / bytes[s]
  }
  print ""
  tableHead("The MusicXML path, `kxhost run --musicxml SCORE --item 0 --measures 3-3 -o AFTER` (read, import, Start Rar Aveda, the report, export, write), against its floor: the same file read, parsed with pugixml with the score reader's flags and written back:",
            "| score | MusicXML (kB) | path | floor | ratio | target | met |",
            "|---|---:|---:|---:|---:|---:|---|")
  for (i = 1; i <= scoreCount; i++) {
    c = "musicxml " scores[i]
    r = total[c, "run"] / total[c, "floor"]
    printf "| %s | %s | %s | %s | %.2f | 2.00 | %s |\n", scores[i], thousands(scoreBytes[scores[i]] / 1024), thousands(total[c, "run"]), thousands(total[c, "floor"]), r, r <= 2 ? "yes" : "**no**"
  }
}
