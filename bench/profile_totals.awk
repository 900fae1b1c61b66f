# One callgrind profile of bench_instructions: prints
#   <case> TAB <run|floor> TAB <instructions> TAB <host instructions>
# where the host's share is the inclusive cost of every call into a host
# export (a C name FX_..., so the binding's C++ functions of the same name
# are not counted) from outside the host's exports.
function named(line,   id, rest) {
  match(line, /\([0-9]+\)/)
  id = substr(line, RSTART, RLENGTH)
  rest = substr(line, RSTART + RLENGTH)
  sub(/^ /, "", rest)
  if (rest != "") names[id] = rest
  return names[id]
}
function isHostExport(name) { return name ~ /^FX_[A-Za-z0-9]+$/ }
/^desc: Trigger: Client Request: / { trigger = substr($0, length("desc: Trigger: Client Request: ") + 1) }
/^summary: / { total = $2 }
/^fn=/ { current = named($0) }
/^cfn=/ { callee = named($0) }
/^calls=/ {
  getline cost
  split(cost, fields, " ")
  if (isHostExport(callee) && !isHostExport(current)) host += fields[2]
}
END {
  kind = trigger; sub(/.* /, "", kind)
  name = trigger; sub(/ [^ ]*$/, "", name)
  # %d would stop at 2^31 in some awks; the larger kxhost runs pass it.
  printf "%s\t%s\t%.0f\t%.0f\n", name, kind, total, host
}
