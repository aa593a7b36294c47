-- wrk script: statistic posts, each one raising its player's value, so every
-- request is a real, durable write (the worst case: a post that raises
-- nothing is answered from a read).
--
--   WRK_THREADS=4 wrk -t4 -c64 -s post_statistics.lua URL -- tickets.txt
--
-- tickets.txt holds one session ticket a line; each wrk thread takes its own
-- share, so every ticket's values keep rising.

local next_index = 0

-- Runs in the main Lua state, once per thread, before the threads start.
function setup(thread)
  next_index = next_index + 1
  thread:set("thread_index", next_index)
  thread:set("thread_count", tonumber(os.getenv("WRK_THREADS") or "1"))
end

-- Runs in each thread's own Lua state.
function init(args)
  local all = {}
  for line in io.lines(args[1]) do
    if #line > 0 then table.insert(all, line) end
  end
  tickets = {}
  for i = thread_index, #all, thread_count do table.insert(tickets, all[i]) end
  if #tickets == 0 then tickets = all end
  counter = 0
end

function request()
  counter = counter + 1
  local ticket = tickets[(counter % #tickets) + 1]
  local body = '{"statistics":[{"name":"ScoreDistance","value":' .. (200000 + counter) .. '}]}'
  return wrk.format("POST", "/v1/client/statistics",
    { ["Authorization"] = "Bearer " .. ticket, ["Content-Type"] = "application/json" }, body)
end
