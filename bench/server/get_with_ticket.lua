-- wrk script: GET requests with a session ticket drawn in turn from a file.
--
--   wrk -t4 -c64 -s get_with_ticket.lua URL -- tickets.txt "/v1/client/leaderboard?statistic=ScoreDistance&max=50"

function init(args)
  tickets = {}
  for line in io.lines(args[1]) do
    if #line > 0 then table.insert(tickets, line) end
  end
  path = args[2]
  counter = 0
end

function request()
  counter = counter + 1
  local ticket = tickets[(counter % #tickets) + 1]
  return wrk.format("GET", path, { ["Authorization"] = "Bearer " .. ticket })
end
